#include "app/configstore.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QChar kBackslash(u'\\');

}  // namespace

bool isValidConfigurationName(const QString& name)
{
    // Trimming serves the test only; " Plant" passes and keeps its blank.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString findEntryIgnoringCase(const QString& dir, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // A case-sensitive file system may hold both "Plant" and "plant", so the exact name has to win
    // before the loose search.
    if (entries.contains(name))
        return name;
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

Result<void> createConfiguration(AppState& state, const QString& typedName)
{
    // The name is taken as typed; only a single plain folder name is accepted,
    // so no name can reach outside PROJECTS.
    if (!isValidConfigurationName(typedName))
        return Error::of(28);
    const QString projects = state.projectsDir();
    if (!findEntryIgnoringCase(projects, typedName).isEmpty())
        return Error::of(29);
    QDir dir(projects);
    if (!dir.mkdir(typedName))
        return Error::of(28);
    const QString folder = dir.filePath(typedName);
    QDir(folder).mkpath(QStringLiteral("bin"));
    state.settings.projectName = typedName;
    state.setConfigDir(folder);
    state.set_files();
    return {};
}

QStringList listConfigurations(const AppState& state)
{
    return QDir(state.projectsDir())
        .entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QString openConfigurationName(const AppState& state)
{
    if (!state.hasConfiguration())
        return {};
    // Gives the path relative to PROJECTS, "Plant" for PROJECTS/Plant.
    return QDir(state.projectsDir()).relativeFilePath(state.configDir());
}

int preselectedIndex(const QStringList& entries, const QString& current)
{
    if (entries.isEmpty())
        return -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(current, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return 0;
}

Result<void> openConfiguration(AppState& state, const QString& choice)
{
    if (!isValidConfigurationName(choice))
        return Error::of(28);
    state.settings.projectName = kBackslash + choice;
    state.setConfigDir(QDir(state.projectsDir()).filePath(choice));
    state.set_files();
    return {};
}

QString folderOfRememberedName(const QString& remembered)
{
    // Only one backslash is removed; a second one stays and makes the name invalid.
    return remembered.startsWith(kBackslash) ? remembered.mid(1) : remembered;
}

void reopenRememberedConfiguration(AppState& state)
{
    QString& name = state.settings.projectName;
    if (!name.isEmpty() && !name.startsWith(kBackslash))
        name.prepend(kBackslash);
    // Set first as the fallback for when the name is empty, invalid or no longer on disk. The
    // remembered name itself is kept in those cases.
    state.setConfigDir(state.projectsDir());
    const QString folder = folderOfRememberedName(name);
    // A remembered name comes from a file: it must be one folder name, never a
    // path that leads out of PROJECTS.
    if (!name.isEmpty() && isValidConfigurationName(folder)) {
        const QString found = findEntryIgnoringCase(state.projectsDir(), folder);
        const QString path = QDir(state.projectsDir()).filePath(found);
        // With `found` empty, `path` would be PROJECTS itself, an existing folder, so isDir()
        // alone does not settle it. Using `found` also takes the spelling on disk rather than the
        // remembered one.
        if (!found.isEmpty() && QFileInfo(path).isDir())
            state.setConfigDir(path);
    }
    state.set_files();
}
