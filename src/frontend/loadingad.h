#pragma once
// A 4-second overlay with an ad on a loading panel: each time it is shown it runs its bar and
// percentage over 4 s with the rectangle banner and the banner up, then takes the rectangle
// banner down and hides itself; the banner stays. It loads nothing.

#include "frontend/loading_screen.h"

class LoadingAd : public LoadingBarScreen {
public:
    void onEnable() override;
    kestrel::Sequence LoadBar(float maxLoadingTime);
    kestrel::Sequence LoadingProgress(float maxLoadingTime);

    static void describe(kestrel::Describe<LoadingAd>& d);
};
