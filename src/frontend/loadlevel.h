#pragma once
// A timed loading screen between two scenes: 3 s, then the rectangle ad for 4 s more, then the
// scene named by LevelName[0] loads in the background; its bar and percentage fill over 4 s,
// each pass written to the log.

#include <string>
#include <vector>

#include "frontend/loading_screen.h"

class LoadLevel : public LoadingBarScreen {
public:
    std::vector<std::string> LevelName;  // element 0: the scene to load

    void onStart() override;
    kestrel::Sequence LoadScene(float maxLoadingTime);
    kestrel::Sequence LoadingProgress(float maxLoadingTime);

    static void describe(kestrel::Describe<LoadLevel>& d);
};
