#pragma once
// Runs of the real binary over one storage folder, for the end-to-end tests that play the
// game: each stage is one launch with its own script (through the title, played, a picture,
// closed the way the window closes), and the save is read and prepared with plain SQL.
// The pictures stay in build/e2e/<folder>/ to be looked at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class GameRun : public ::testing::Test {
protected:
    // `shotsFolder`: the folder under build/e2e/ that keeps this test's pictures.
    explicit GameRun(std::string shotsFolder) : shotsFolder_(std::move(shotsFolder)) {}
    void SetUp() override;
    void TearDown() override;

    // One launch of the game: through the title onto the game screen, then `play`, then a
    // picture named after the stage and the window's close. Fails the test unless the run
    // ends well and leaves its picture. `extraArgs` go to the binary after the usual ones
    // (a device profile, a server address).
    void stage(const std::string& name, const std::string& play, const std::vector<std::string>& extraArgs = {},
               std::chrono::seconds limit = std::chrono::seconds(120));
    // The same without the title: `script` runs from the binary's first frame.
    void rawStage(const std::string& name, const std::string& script, const std::vector<std::string>& extraArgs = {},
                  std::chrono::seconds limit = std::chrono::seconds(120));
    // What the last stage printed (its output and error output).
    const std::string& lastOutput() const { return lastOutput_; }

    // What the save file holds for a key, read with plain SQL; nothing when the row is missing.
    std::optional<std::string> saved(const std::string& key) const;
    int savedInt(const std::string& key) const;
    double savedNumber(const std::string& key) const;
    // Every row of the save (key -> value).
    std::map<std::string, std::string> everyRow() const;
    // Writes rows into the save a stage left (each key's row is replaced, its tag kept).
    void setSaved(const std::map<std::string, std::string>& rows) const;

    std::filesystem::path saveFile() const { return dir / "data" / "taviDB.db"; }
    std::filesystem::path shot(const std::string& name) const { return shots / (name + ".png"); }
    // The script line that takes a further picture, `name`, inside a stage.
    std::string picture(const std::string& name) const { return "screenshot " + shot(name).string() + "\n"; }
    // A copy of the save kept in the run's folder under `name`, to run a stage again from
    // the same start, and the save put back from it.
    void keepSave(const std::string& name = "kept.db") const;
    void restoreSave(const std::string& name = "kept.db") const;

    std::filesystem::path dir, shots;

private:
    std::string shotsFolder_;
    std::string lastOutput_;
};

}  // namespace e2e
