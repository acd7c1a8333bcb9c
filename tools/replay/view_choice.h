// zelvar-replay's --view NAME=VALUE: the play screen's [video] view settings for a run,
// read as the settings file reads them, so that shots show the view a player chose.
// The view never changes the game: a demo replays the same under any of them.
#pragma once

#include <string>

class ViewChoice {
public:
    // false for an option that is no NAME=VALUE of a view setting.
    bool Add(const char* option);
    // Makes the settings given the view in force; false with the problems (one a line)
    // for a value the settings file would refuse.
    bool Use(std::string* problems) const;

private:
    std::string video_section_ = "[video]\n";
};
