// The folder chooser of the real platform: it answers the chosen folder, and it leaves no file
// behind (Qt's file dialog would keep its history in "QtProject.conf" in the configuration
// folder, while the program's configuration is its preference file alone).
#include "QtPlatform.h"
#include "TestFixtures.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every file below folder, hidden ones too.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class TestFolderChooser : public QObject
{
    Q_OBJECT

public:
    explicit TestFolderChooser(QString home)
        : home_(std::move(home))
    {
    }

private slots:
    // What the test looks for is real: Qt's own dialog leaves its history in the home folder.
    void qtsFileDialogLeavesItsHistory()
    {
        {
            QFileDialog dialog;
            TestFixtures::WhenModalShows<QFileDialog>([](QFileDialog* shown) { shown->reject(); });
            dialog.exec();
        }
        const QStringList files = FilesBelow(home_);
        QVERIFY2(files.contains(home_ + QStringLiteral("/.config/QtProject.conf")), qPrintable(files.join(u',')));
        for (const QString& file : files)
            QVERIFY(QFile::remove(file));
    }

    void chooserLeavesNoFile_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("cancelled") << false;
        QTest::newRow("a folder chosen") << true;
    }

    // Using the folder chooser left "QtProject.conf" with its history in ~/.config.
    void chooserLeavesNoFile()
    {
        QFETCH(bool, choose);
        QTemporaryDir sets;
        QtPlatform platform;
        TestFixtures::WhenModalShows<QFileDialog>([&](QFileDialog* shown) {
            if (!choose) {
                shown->reject();
                return;
            }
            shown->setDirectory(sets.path());
            static_cast<QDialog*>(shown)->accept(); // as the "Choose" button does
        });
        const QString chosen = platform.ChooseFolder();
        QCOMPARE(chosen, choose ? sets.path() : QString());
        QCOMPARE(FilesBelow(home_), QStringList());
    }

private:
    QString home_;
};

int main(int argc, char** argv)
{
    // An empty home of its own, set before Qt first asks where the configuration folder is.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QApplication application(argc, argv);
    TestFolderChooser test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "test_folder_chooser.moc"
