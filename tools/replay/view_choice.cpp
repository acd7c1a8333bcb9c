#include "replay/view_choice.h"

#include <cstring>
#include <vector>

#include "config/settings_file.h"
#include "render/view_options.h"

bool ViewChoice::Add(const char* option) {
    const char* equals = std::strchr(option, '=');
    if (equals == nullptr) return false;
    const std::string name(option, equals);
    for (const char* known : {"view_width", "view_ahead", "objective_pointer", "compass", "threat_marks", "north_up"}) {
        if (name == known) {
            video_section_ += name + " = " + (equals + 1) + "\n";
            return true;
        }
    }
    return false;
}

bool ViewChoice::Use(std::string* problems) const {
    std::vector<std::string> warnings;
    const Settings settings = ParseSettings(video_section_, "--view", &warnings);
    for (const std::string& w : warnings) *problems += w + "\n";
    if (!warnings.empty()) return false;
    UseViewOptions(ViewOptionsOf(settings));
    return true;
}
