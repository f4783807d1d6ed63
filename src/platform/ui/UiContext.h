#pragma once

#include "platform/IniFile.h"
#include "platform/Prompts.h"
#include "platform/Regional.h"
#include "platform/ui/ModalRunner.h"

// What every window needs from the program around it: prompts, the modal
// runner, the settings file and the regional settings. Windows receive it by
// reference; the program and the tests each make their own.
struct UiContext {
    Prompts& prompts;
    ModalRunner& modal;
    IniFile& settings;
    Regional regional;
};
