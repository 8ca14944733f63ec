// SPDX-License-Identifier: GPL-2.0-or-later
// Filling a listing from a stranger's folder: no link leads a private file
// into a description or a picture path, no name stands for another path,
// and a folder of thousands of files is not held whole.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "model/folder_fill.h"
#include "model/project.h"
#include "platform/folder_scan.h"
#include "support/fixture_files.h"

using namespace vitrandel;
using vitrandel_test_support::writeFile;

namespace {

const char kPrivate[] = "-----BEGIN PRIVATE KEY-----";

struct Folder {
    QTemporaryDir root;
    QString chosen = root.filePath(QStringLiteral("carpeta"));
    QString secret = root.filePath(QStringLiteral("privado"));
    Project p;
    Folder() {
        QDir().mkpath(chosen);
        writeFile(secret + QStringLiteral("/id_rsa"), kPrivate);
    }
    bool link(const QString& target, const QString& name) const {
        QDir().mkpath(QFileInfo(chosen + u'/' + name).path());
        return QFile::link(target, chosen + u'/' + name);
    }
};

struct FolderCase {
    const char* name;
    std::function<void(Folder&)> plant;
    std::vector<std::string> refused;
    std::vector<std::string> added;
};

std::vector<std::string> names(const Project& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.elementCount; ++i)
        out.push_back(p.elements[static_cast<std::size_t>(i)].name);
    return out;
}

} // namespace

class TestHostileFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linksAndNamesThatLeadElsewhere() {
        const FolderCase cases[] = {
            {"a text beside a picture links to a private key",
             [](Folder& f) {
                 writeFile(f.chosen + QStringLiteral("/gato.jpg"), "x");
                 f.link(f.secret + QStringLiteral("/id_rsa"), QStringLiteral("gato.txt"));
             },
             {"gato.txt"}, {"gato"}},
            {"the folder's note links outside",
             [](Folder& f) {
                 writeFile(f.chosen + QStringLiteral("/perro.jpg"), "x");
                 f.link(f.secret + QStringLiteral("/id_rsa"), QStringLiteral("file_id.diz"));
             },
             {"file_id.diz"}, {"perro"}},
            {"a picture links outside",
             [](Folder& f) { f.link(f.secret + QStringLiteral("/id_rsa"), QStringLiteral("clave.jpg")); },
             {"clave.jpg"}, {}},
            {"a subfolder links outside",
             [](Folder& f) { f.link(f.secret, QStringLiteral("sub")); }, {"sub"}, {}},
            {"a name holding a backslash",
             [](Folder& f) { writeFile(f.chosen + QStringLiteral("/a\\..\\..\\x.jpg"), "x"); },
             {"a\\..\\..\\x.jpg"}, {}},
            {"a link that stays inside is taken",
             [](Folder& f) {
                 writeFile(f.chosen + QStringLiteral("/real.txt"), "texto");
                 f.link(QStringLiteral("real.txt"), QStringLiteral("otro.txt"));
             },
             {}, {"otro", "real"}},
        };
        for (const FolderCase& c : cases) {
            Folder f;
            c.plant(f);
            const FolderFillReport report = addFolderToProject(f.p, platform::scanFolder(f.chosen, ""), 0);
            QVERIFY2(report.refused == c.refused, c.name);
            QVERIFY2(names(f.p) == c.added, c.name);
            for (int i = 0; i < f.p.elementCount; ++i) {
                const Element& e = f.p.elements[static_cast<std::size_t>(i)];
                QVERIFY2(e.description.find(kPrivate) == std::string::npos, c.name);
                QVERIFY2(e.imagePath.empty() || e.imagePath == e.name + ".jpg", c.name);
            }
        }
    }

    // Only the names that can still become elements are kept, and they are
    // the ones a full sort would put first; the rest are counted.
    void aFolderOfThousandsOfFiles() {
        QTemporaryDir root;
        const int files = 3000;
        for (int i = files; i >= 1; --i)
            writeFile(root.filePath(QStringLiteral("f%1.jpg").arg(i)), {});
        writeFile(root.filePath(QStringLiteral("descript.ion")), "f12.jpg Doce\r\n");
        Project p;
        for (int i = 1; i <= 10; ++i)
            p.elements[static_cast<std::size_t>(p.elementCount++)].name = "F" + std::to_string(i);

        const FolderScan scan = platform::scanFolder(root.path(), "");
        QVERIFY(scan.chosen.files.size() <= FolderNames::kStemsKept + 2);
        const FolderFillReport report = addFolderToProject(p, scan, 0);

        QCOMPARE(p.elementCount, kMaxElements);
        QCOMPARE(p.elements[10].name, std::string("f11"));
        QCOMPARE(p.elements[11].description, std::string("Doce"));
        QCOMPARE(p.elements[kMaxElements - 1].name, std::string("f256"));
        QVERIFY(report.tableFull);
        QCOMPARE(report.leftOut, files - kMaxElements);
        QCOMPARE(int(report.alreadyPresent.size()), 10);
    }
};

QTEST_APPLESS_MAIN(TestHostileFolder)
#include "tst_hostile_folder.moc"
