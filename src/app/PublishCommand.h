#pragma once

#include <functional>

namespace quorta {

class MainWindow;
class Profile;

// Datei › Veröffentlichen: the window for the open page's site, one at a time, with the page
// saved first and the page check's faults told before the upload.
std::function<void()> publishCommand(MainWindow &window, Profile &profile);

} // namespace quorta
