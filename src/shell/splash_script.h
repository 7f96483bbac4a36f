// splash_script.h — the splash scene: shows for two seconds, then loads the main menu.
#pragma once
#include "platform/core/behaviour.h"

class Splash_script : public Behaviour {
public:
    void start() override;
    Sequence Load();
};
