#pragma once
// Opens pages in the player's browser with xdg-open. The address goes to the opener as one
// element of an argument vector (posix_spawnp): no shell ever sees it, so an address that
// came from a server reply cannot become a command. rt::Browser has already refused
// anything that is not an http or https address.
#include <functional>
#include <string>
#include <vector>

#include "rt/browser.h"

namespace platform {

// Starts a program with the given argument vector (argv[0] looked up on PATH); false when
// it could not be started. Tests pass a recorder.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// posix_spawnp, with the finished children collected so none stays a zombie.
Spawner posixSpawner();

class DesktopBrowser : public rt::Browser {
public:
    explicit DesktopBrowser(Spawner spawner = posixSpawner(), std::string program = "xdg-open");

protected:
    bool launch(const std::string& url) override;

private:
    Spawner spawner_;
    std::string program_;
};

}  // namespace platform
