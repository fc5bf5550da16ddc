// https through the desktop HTTP client against loopback TLS servers whose certificates
// are made for this run by openssl in a temporary folder: a server signed by the authority
// the settings name answers; one signed by an authority nobody named, one the system's
// store does not know, and one whose certificate names another host are all refused.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/curl_http.h"
#include "platform/desktop_platform.h"
#include "rt/settings.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs openssl with an argument vector (no shell); true when it exited with 0.
bool runOpenssl(std::vector<std::string> args) {
    // The name goes in first because execvp hands the vector over as the program's argv, whose
    // element 0 is the program itself. args is a copy, so the caller's list stays as it was.
    args.insert(args.begin(), "openssl");
    // These pointers refer into the strings of args, so args must not change once they are taken;
    // that is why the name is inserted before this. execvp finds the end of the list by the
    // closing null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    // Only the child gets 0 from fork. It silences its own output and then becomes openssl, so the
    // test's output streams are untouched.
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execvp("openssl", argv.data());
        // Reached only when execvp fails. _Exit leaves without running the exit handlers or
        // flushing the stdio buffers copied from the parent, and 127 makes the parent return
        // false.
        std::_Exit(127);
    }
    int status = 0;
    // A failed fork gives a negative pid and there is nothing to wait for. Otherwise waitpid
    // blocks until the child ends, so the files openssl writes are complete when this function
    // returns.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two authorities and two server certificates signed by the first: one for 127.0.0.1, one
// for another host name. The keys live only in the temporary folder, removed at the end.
class TestCertificates {
public:
    // The order matters: both server() calls sign with ca.pem and ca.key, which the first
    // authority() call writes. The chain stops at the first failure and leaves ok_ false.
    TestCertificates() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kinoko-tls-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        dir_ = pattern;
        ok_ = authority("ca", "kinoko test authority") && authority("other", "somebody else") &&
              server("local", "subjectAltName=IP:127.0.0.1") &&
              server("misnamed", "subjectAltName=DNS:elsewhere.invalid");
    }
    // dir_ is empty when no folder could be made, and then nothing is removed. The error_code
    // overload reports a failed removal without throwing out of the destructor.
    ~TestCertificates() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    static std::vector<std::string> ecKey() { return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"}; }
    // With -x509, req makes the key and a self-signed certificate in one step. -nodes leaves the
    // key unencrypted, so openssl never stops to ask for a passphrase.
    bool authority(const std::string& name, const std::string& cn) {
        std::vector<std::string> args = {"req", "-x509", "-nodes", "-days", "2", "-subj", "/CN=" + cn};
        for (auto& a : ecKey()) args.push_back(a);
        for (const char* a : {"-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                              "keyUsage=critical,keyCertSign,cRLSign"})
            args.push_back(a);
        args.insert(args.end(), {"-keyout", path(name + ".key"), "-out", path(name + ".pem")});
        return runOpenssl(args);
    }
    // Works in two steps: req makes a key and a signing request, then x509 signs that request with
    // the "ca" authority. The common name is just the file name, so whether the host matches rests
    // on altName alone.
    bool server(const std::string& name, const std::string& altName) {
        std::vector<std::string> req = {"req", "-new", "-nodes", "-subj", "/CN=" + name};
        for (auto& a : ecKey()) req.push_back(a);
        req.insert(req.end(), {"-keyout", path(name + ".key"), "-out", path(name + ".csr")});
        {
            // The inner scope closes the stream, and so flushes the extensions to disk, before
            // openssl reads the file.
            std::ofstream ext(path(name + ".ext"));
            ext << altName << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
        }
        return runOpenssl(req) &&
               runOpenssl({"x509", "-req", "-days", "2", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey",
                           path("ca.key"), "-CAcreateserial", "-extfile", path(name + ".ext"), "-out",
                           path(name + ".pem")});
    }

    fs::path dir_;
    bool ok_ = false;
};

class TlsServer {
public:
    // Returns only once the server is running, so a test can send a request straight after
    // construction.
    TlsServer(const std::string& cert, const std::string& key) : server_(cert.c_str(), key.c_str()) {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello over tls", "text/plain");
        });
        // One request per connection: no idle kept-alive connection is left to hold a worker when
        // the server stops.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port. It is stored before the thread starts and not changed
        // later, so base() needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind return; without it join() would wait forever. The join must
    // come before the members go, as destroying a joinable std::thread ends the process.
    ~TlsServer() {
        server_.stop();
        thread_.join();
    }
    bool valid() const { return const_cast<httplib::SSLServer&>(server_).is_valid(); }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

// One GET polled to its end, as the runtime polls once a tick.
std::optional<rt::HttpResponse> fetch(rt::HttpClient& http, rt::Pollable& poller, const std::string& url) {
    std::optional<rt::HttpResponse> got;
    http.get(url, 5000, 1 << 20, [&](const rt::HttpResponse& r) { got = r; });
    // Longer than the 5000 ms limit given to get, so the client's own timeout is reported first.
    // An empty result means the callback did not run at all.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!got && std::chrono::steady_clock::now() < end) {
        poller.poll();
        std::this_thread::sleep_for(2ms);
    }
    return got;
}

// Both tests share one set of certificates and two running servers, made once for the suite and
// held in static pointers.
class CurlHttpsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certs = new TestCertificates;
        // Leaves the server pointers null. The failure is reported by SetUp, whose first assertion
        // returns before they are used.
        if (!certs->ok()) return;
        local = new TlsServer(certs->path("local.pem"), certs->path("local.key"));
        misnamed = new TlsServer(certs->path("misnamed.pem"), certs->path("misnamed.key"));
    }
    // The servers stop before the certificate folder is removed. Deleting a null pointer does
    // nothing, so this also works when the servers were not made.
    static void TearDownTestSuite() {
        delete local;
        delete misnamed;
        delete certs;
        local = misnamed = nullptr;
        certs = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(certs->ok()) << "openssl could not make the test certificates";
        ASSERT_TRUE(local->valid() && misnamed->valid());
    }

    static TestCertificates* certs;
    static TlsServer* local;
    static TlsServer* misnamed;
};
TestCertificates* CurlHttpsTest::certs = nullptr;
TlsServer* CurlHttpsTest::local = nullptr;
TlsServer* CurlHttpsTest::misnamed = nullptr;

TEST_F(CurlHttpsTest, OnlyACertificateOfTheNamedAuthorityForThisHostIsTrusted) {
    struct Case {
        const char* what;
        const char* authority;  // file in the certificate folder; "" for the system's store
        bool misnamedServer;
        bool answers;
    };
    const Case cases[] = {
        {"signed by the named authority", "ca.pem", false, true},
        {"another authority named", "other.pem", false, false},
        {"the system's store", "", false, false},
        {"certificate for another host", "ca.pem", true, false},
    };
    for (const auto& c : cases) {
        // The authority is fixed at construction, so each case gets a client of its own and no
        // connection carries over from the case before.
        platform::CurlHttpClient client(*c.authority ? certs->path(c.authority) : std::string());
        // The client is passed twice because it plays both parts: it takes the request and it is
        // what gets polled.
        auto r = fetch(client, client, (c.misnamedServer ? misnamed : local)->base() + "/hello");
        // A refusal must also arrive through the callback, as a response with ioError; silence
        // fails the test.
        ASSERT_TRUE(r.has_value()) << c.what;
        if (c.answers) {
            EXPECT_EQ(r->outcome, rt::HttpOutcome::completed) << c.what;
            EXPECT_EQ(r->status, 200) << c.what;
            EXPECT_EQ(r->body, "hello over tls") << c.what;
        } else {
            EXPECT_EQ(r->outcome, rt::HttpOutcome::ioError) << c.what;
            EXPECT_EQ(r->body, "") << c.what;
        }
    }
}

// The run's settings carry the authority from the command line to the platform's client,
// and an https server base is kept as given.
TEST_F(CurlHttpsTest, TheCommandLineNamesTheAuthorityOfTheDesktopClient) {
    char pattern[] = "/tmp/kinoko-tls-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    rt::Settings s;
    // The base is given with a closing slash and adHost is expected without it, so that adding
    // "/hello" below makes a single slash.
    auto line = rt::applyCommandLine(s, {"--ca-bundle", certs->path("ca.pem"), "--host-ad", local->base() + "/",
                                         "--data-dir", pattern, "--virtual-time"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(s.adHost, local->base());
    EXPECT_NE(rt::applySetting(s, "ca-bundle", ""), "");
    {
        // The scope destroys the platform before its data folder is removed.
        auto p = platform::makeDesktopPlatform(s, false);
        auto r = fetch(*p.services.http, *p.http, s.adHost + "/hello");
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->outcome, rt::HttpOutcome::completed);
        EXPECT_EQ(r->body, "hello over tls");
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
