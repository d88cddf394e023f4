// SPDX-License-Identifier: GPL-3.0-or-later
// An installation into a temporary prefix (the fixture Desktop.InstallIntoTemporaryPrefix):
// the installed programs run from it with its data, the command lines answer without a
// display, and the MIME type, its magic and the icons are found as a desktop finds them.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The install prefix and application id come from build-time macros. The MIME type name must match
// the desktop entry's MimeType line.
const QString kPrefix = QStringLiteral(QUILLANE_PREFIX);
const QString kAppId = QStringLiteral(QUILLANE_APP_ID);
const QString kMimeType = QStringLiteral("application/x-quillane-harmony");

// `status` stays -1 when the run times out or the program does not exit normally, so it never
// matches an expected 0 or 2.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs an installed program in a folder of its own (never the build tree), without a display
// unless `display` is set.
ProgramRun RunInstalled(const QString& program, const QStringList& args, bool display = false) {
    // A fresh empty working directory, removed on return, so no relative path can reach files of
    // the build tree.
    QTemporaryDir elsewhere;
    QProcess p;
    p.setWorkingDirectory(elsewhere.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!display) {
        // With these removed, Qt has no display to connect to, so the commands must work headless.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
    }
    p.setProcessEnvironment(env);
    p.start(kPrefix + QStringLiteral("/bin/") + program, args);
    // After 30 seconds the process is killed and the default run, status -1, is returned.
    if (!p.waitForFinished(30000)) {
        p.kill();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// `--help` must print to stdout, exit 0 and keep stderr empty. `--version` must print exactly the
// name and version.
TEST(InstalledPrograms, AnswerHelpVersionAndBadOptionsWithoutADisplay) {
    const ProgramRun help = RunInstalled(QStringLiteral("quillane"), {QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--author"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const ProgramRun version =
        RunInstalled(QStringLiteral("quillane"), {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("quillane " QUILLANE_VERSION "\n"));

    // An unknown option must exit with status 2, print nothing on stdout, and name the option plus
    // the usage line on stderr.
    const ProgramRun bad = RunInstalled(
        QStringLiteral("quillane"), {QStringLiteral("--no-such-option"), QStringLiteral("a.hm")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.isEmpty()) << bad.out.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral("no-such-option")) &&
                bad.err.contains(QStringLiteral("Usage: quillane")))
        << bad.err.toStdString();

    const ProgramRun cli =
        RunInstalled(QStringLiteral("quillane-cli"), {QStringLiteral("--version")});
    EXPECT_EQ(cli.status, 0);
    EXPECT_EQ(cli.out, QStringLiteral("quillane-cli " QUILLANE_VERSION "\n"));
}

TEST(InstalledPrograms, CliChecksAStartExerciseWithTheInstalledData) {
    // The start exercise is an unanswered exercise: the extraction stops at its empty voices.
    const ProgramRun run = RunInstalled(
        QStringLiteral("quillane-cli"),
        {QStringLiteral("check"), kPrefix + QStringLiteral("/share/quillane/st01.hm")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The check output must hold an "extraction" field with a single digit from 1 to 7 followed by
    // a comma.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("\"extraction\": [1-7],"))))
        << run.out.toStdString();
}

TEST(InstalledMimeType, GlobAndMagicFindHarmonyFiles) {
    // Only the installed MIME database and the system's, never the user's.
    QTemporaryDir home;
    // These are set before the first `QMimeDatabase` below is made, so lookups read no user
    // definitions. They stay set for the rest of the process.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", (kPrefix + QStringLiteral("/share:/usr/share")).toUtf8());

    // The installed start exercise gives real harmony-file bytes.
    QFile start(kPrefix + QStringLiteral("/share/quillane/st01.hm"));
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    const QByteArray harmony = start.readAll();
    // The last two cases have no extension, and their 11 bytes must not be taken as harmony files.
    struct Case {
        const char* name;
        QByteArray content;
        bool harmonyFile;
    } cases[] = {
        {"exercise", harmony, true},           // no extension: the magic decides
        {"answer.hm", harmony, true},          // both
        {"renamed.hm", "plain text\n", true},  // the extension alone
        {"near-miss", QByteArray("\x09\x00Velmarinx", 11), false},
        {"wrong-length", QByteArray("\x08\x00Velmarine", 11), false},
    };
    const QMimeDatabase db;
    for (const Case& c : cases) {
        // The sample files go into the empty temporary home and are removed with it.
        const QString path = home.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // `mimeTypeForFile` weighs both the file name and the content, which is why content alone
        // and name alone each decide some cases.
        EXPECT_EQ(db.mimeTypeForFile(path).name() == kMimeType, c.harmonyFile)
            << c.name << ": " << db.mimeTypeForFile(path).name().toStdString();
    }
    const QMimeType type = db.mimeTypeForName(kMimeType);
    ASSERT_TRUE(type.isValid());
    // The type's own icon name must have a scalable SVG installed.
    EXPECT_TRUE(QFile::exists(kPrefix + QStringLiteral("/share/icons/hicolor/scalable/mimetypes/") +
                              type.iconName() + QStringLiteral(".svg")))
        << type.iconName().toStdString();
}

TEST(InstalledDesktopEntry, OpensHarmonyFilesWithTheInstalledIcon) {
    QFile entry(kPrefix + QStringLiteral("/share/applications/") + kAppId +
                QStringLiteral(".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    // Whole lines are compared, so a stray space or a different field code fails.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=quillane %f")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=") + kMimeType + QStringLiteral(";")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=") + kAppId));
    EXPECT_TRUE(QFile::exists(kPrefix + QStringLiteral("/share/metainfo/") + kAppId +
                              QStringLiteral(".metainfo.xml")));
    // Each program must have a gzipped section-1 manual page.
    for (const char* page : {"quillane.1.gz", "quillane-cli.1.gz"}) {
        EXPECT_TRUE(
            QFile::exists(kPrefix + QStringLiteral("/share/man/man1/") + QLatin1String(page)))
            << page;
    }
}

TEST(InstalledIcons, EverySizeIsAFilledPictureOfThatSize) {
    const QString hicolor = kPrefix + QStringLiteral("/share/icons/hicolor/");
    // Both the application icon and the MIME type icon are checked.
    for (const QString& icon : {QStringLiteral("apps/") + kAppId,
                                QStringLiteral("mimetypes/application-x-quillane-harmony")}) {
        EXPECT_TRUE(
            QFile::exists(hicolor + QStringLiteral("scalable/") + icon + QStringLiteral(".svg")))
            << icon.toStdString();
        for (const int size : {48, 128, 256}) {
            const QString path =
                hicolor + QStringLiteral("%1x%1/").arg(size) + icon + QStringLiteral(".png");
            const QImage image(path);
            // A missing or unreadable PNG gives a null image of size 0x0 and fails here.
            ASSERT_EQ(image.size(), QSize(size, size)) << path.toStdString();
            // The middle of the picture is drawn, its corner left transparent.
            EXPECT_GT(qAlpha(image.pixel(size / 2, size / 2)), 200) << path.toStdString();
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << path.toStdString();
        }
    }
}

// The installed copyright file in Debian's machine-readable format: the program under
// GPL-3.0-or-later, the bundled music font under OFL-1.1 with the licence text the font
// came with, and the metainfo naming the same licences.
TEST(InstalledCopyright, NamesEveryLicenceWithItsText) {
    QFile file(kPrefix + QStringLiteral("/share/doc/quillane/copyright"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Paragraphs are separated by blank lines; fields are "Name: value" with continuation
    // lines indented by a space, " ." standing for an empty line.
    QList<QMap<QString, QString>> paragraphs;
    // Blank lines split paragraphs, and skipping empty parts tolerates extra blank lines.
    for (const QString& block : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QMap<QString, QString> fields;
        QString last;
        for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts)) {
            // A continuation line before any field fails the assertion. " ." adds an empty line,
            // and other continuation lines lose their leading space.
            if (line.startsWith(u' ')) {
                ASSERT_FALSE(last.isEmpty()) << line.toStdString();
                fields[last] += u'\n' + (line == QStringLiteral(" .") ? QString() : line.mid(1));
            } else {
                const qsizetype colon = line.indexOf(u':');
                // A field line needs a colon with at least one character before it. The value
                // after the colon is trimmed.
                ASSERT_GT(colon, 0) << line.toStdString();
                last = line.left(colon);
                fields[last] = line.mid(colon + 1).trimmed();
            }
        }
        paragraphs << fields;
    }
    // At least five paragraphs: the header, then Files and licence paragraphs.
    ASSERT_GE(paragraphs.size(), 5);
    EXPECT_EQ(paragraphs[0].value(QStringLiteral("Format")),
              QStringLiteral("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    EXPECT_EQ(paragraphs[0].value(QStringLiteral("Upstream-Name")), QStringLiteral("Quillane"));

    QMap<QString, QString> licenceOfFiles;  // Files pattern -> licence
    QMap<QString, QString> licenceTexts;    // stand-alone licence paragraphs
    // Paragraphs with Files map a pattern to the first line of their License. The rest are
    // stand-alone licence texts, keyed by that first line, holding the lines after it.
    for (const auto& p : paragraphs.mid(1)) {
        const QString licence = p.value(QStringLiteral("License"));
        const QString name = licence.section(u'\n', 0, 0);
        if (p.contains(QStringLiteral("Files"))) {
            EXPECT_FALSE(p.value(QStringLiteral("Copyright")).isEmpty());
            licenceOfFiles[p.value(QStringLiteral("Files"))] = name;
        } else {
            licenceTexts[name] = licence.section(u'\n', 1);
        }
    }
    EXPECT_EQ(licenceOfFiles.value(QStringLiteral("*")), QStringLiteral("GPL-3.0-or-later"));
    EXPECT_EQ(licenceOfFiles.value(QStringLiteral(".cache/bravura/bravura.otf")),
              QStringLiteral("OFL-1.1"));
    // Iterating a `QMap` yields its values, so every licence named for some files needs a
    // non-empty stand-alone text.
    for (const QString& name : licenceOfFiles) {
        EXPECT_FALSE(licenceTexts.value(name).isEmpty()) << name.toStdString();
    }
    // The GPL paragraph must refer to the system's copy of the licence text.
    EXPECT_TRUE(licenceTexts.value(QStringLiteral("GPL-3.0-or-later"))
                    .contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));

    // The font's licence as the font came with it, from its title to its end.
    QFile font(kPrefix + QStringLiteral("/share/quillane/Bravura-LICENSE.txt"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    const QString fontLicence = QString::fromUtf8(font.readAll());
    const qsizetype title =
        fontLicence.indexOf(QStringLiteral("SIL OPEN FONT LICENSE Version 1.1"));
    // Greater than 0: the title must exist, and something must come before it.
    ASSERT_GT(title, 0);
    // Comparing word by word ignores differences in line wrapping and indentation.
    const auto words = [](const QString& t) {
        return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    };
    const QStringList ofl = words(licenceTexts.value(QStringLiteral("OFL-1.1")));
    ASSERT_FALSE(ofl.isEmpty());
    const QStringList expected = words(fontLicence.mid(title));
    // The copyright's text starts at the rule above the title.
    EXPECT_EQ(ofl.mid(ofl.indexOf(QStringLiteral("SIL"))), expected);

    QFile metainfo(kPrefix + QStringLiteral("/share/metainfo/") + kAppId +
                   QStringLiteral(".metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(metainfo.readAll());
    // The metainfo must name its own metadata licence and both project licences.
    EXPECT_TRUE(xml.contains(QStringLiteral("<metadata_license>CC0-1.0</metadata_license>")));
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<project_license>GPL-3.0-or-later AND OFL-1.1</project_license>")));
}

}  // namespace
