#include "cmd_export.h"

std::unique_ptr<SmftoolBank> smftoolPluginBank(const QString&, QString* error)
{
    if (error) *error = QStringLiteral("this build has no VST host");
    return nullptr;
}
