/*
 * Keeps the one theme object that the controls paint with, built on first use and again after a
 * null was set.
 */
#include "controls/ui/ControlTheme.h"

namespace vlx {

namespace {

std::unique_ptr<ControlTheme>& Theme()
{
    static std::unique_ptr<ControlTheme> theme;
    return theme;
}

}  // namespace

const ControlTheme& CurrentControlTheme()
{
    std::unique_ptr<ControlTheme>& t = Theme();
    if (!t)
        t = MakeDefaultControlTheme();
    return *t;
}

void SetControlTheme(std::unique_ptr<ControlTheme> theme)
{
    Theme() = std::move(theme);
}

}  // namespace vlx
