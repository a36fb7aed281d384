#include "compiler/gsdsource.h"

GsdLoader defaultGsdLoader()
{
    return [](const QString& path, QString* error) -> std::optional<GsdSlaveData> {
        if (error)
            *error = QStringLiteral("%1: the GSD reader is not available in this build").arg(path);
        return std::nullopt;
    };
}
