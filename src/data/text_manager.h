#pragma once
// The loaders of the game's data files. Each file under "textfile/" is asked for once, at
// the first scene, and arrives on a later frame; until then its text is empty. The tables
// read the texts from here when they are first looked up (data/tables.h).
#include <map>
#include <memory>
#include <string>

namespace rt {
class TextLoader;
}
class Main;

// One packaged data file, loading from its construction on.
class TextLoader {
public:
    // Starts loading "textfile/" + name through the given service; with none, the file
    // never arrives and its text stays empty.
    TextLoader(std::string name, std::shared_ptr<rt::TextLoader> service);
    ~TextLoader();
    TextLoader(const TextLoader&) = delete;
    TextLoader& operator=(const TextLoader&) = delete;

    // "" until the load has completed, then the file's text: without its byte-order mark,
    // every line end a CR, and spaces, CR and LF trimmed from both ends.
    std::string getText() const;
    // Empties the text for good (the file stays counted as loaded).
    void clearText();

    // The text as loaded ("" until then).
    std::string loadText;
    // The file's name under "textfile/".
    std::string fileName;
    // 1 once the load has completed. A file that cannot be read never completes.
    int loadFlg = 0;

private:
    struct Request;
    void onLoaded(const std::string& bytes);
    // The request in flight; dropped when the load completes. Its completion finds the
    // loader only through it, so a loader replaced or freed meanwhile is never touched.
    std::shared_ptr<Request> request_;
};

// The file's bytes as the tables read them: the byte-order mark taken off, CR LF and LF
// turned into CR, spaces, CR and LF trimmed from both ends.
std::string normaliseDataFileText(std::string bytes);

class TextManager {
public:
    // Loads through the packaged-text service of the running runtime.
    explicit TextManager(Main* root);
    TextManager(Main* root, std::shared_ptr<rt::TextLoader> service);

    // Starts loading the file and registers its loader under the name, in place of any
    // earlier loader of that name.
    void addFile(const std::string& name);
    // The registered loader's text; "" for a name never added.
    std::string getLoadText(const std::string& name) const;
    // True once the registered loader of the name has its text.
    bool isLoaded(const std::string& name) const;
    // Empties every loader's text.
    void clearAllText();

    Main* root;
    std::map<std::string, std::unique_ptr<TextLoader>> textLoaderArr;

private:
    std::shared_ptr<rt::TextLoader> service_;
};
