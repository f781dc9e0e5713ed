#pragma once
// The Grabba scanner has no driver on this platform: its front end answers
// 0 to a connect and stays not connected.

#include "scanner.h"

class GrabbaScanner : public Scanner {
public:
    GrabbaScanner() : Scanner(kGrabba) {}
    ~GrabbaScanner() override = default;

    int32_t Daruvaz(XUIWindow*) override { return 0; }
    void Disconnect() override {}
};
