#pragma once
// The splash of the start scene: it holds the player for 3 s plus a random 6 to 8 s (the
// rectangle ad shows after the first 3), then loads the menu in the background; its bar and
// percentage run over their own random 8 to 10 s. It also makes every run open the menu on its
// main screen, whatever the last run left in "nextlevelplay".

#include "frontend/loading_screen.h"

class loadmenu : public LoadingBarScreen {
public:
    void onStart() override;

    // Starts the screen with the two times: the wait after the first 3 s before the menu loads,
    // and the run of the bar. Start-up draws them; a screen begun before its first frame keeps
    // the times it was given.
    void begin(float loadTime, float barTime);
    kestrel::Sequence LoadScene(float maxLoadingTime);
    kestrel::Sequence LoadingProgress(float maxLoadingTime);

    float loadTime() const { return loadTime_; }
    float barTime() const { return barTime_; }

    static void describe(kestrel::Describe<loadmenu>& d);

private:
    bool begun_ = false;
    float loadTime_ = 0, barTime_ = 0;
};
