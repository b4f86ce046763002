/*
 * Checks that the picture and document folders are the user's own when they exist on disk, and the
 * home folder otherwise. The test asks once before the folders are made and once after, under a
 * temporary HOME.
 */
#include "ui/pickerfolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// A home folder of the test's own. (In test mode the system's folder names are the defaults under it.)
class PickerFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Read before the next line overwrites it; HOME belongs to the whole process, so TearDown
        // puts it back for later tests.
        m_home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", m_home); }

    QTemporaryDir home;
    QByteArray m_home;
};

TEST_F(PickerFoldersTest, TheUsersFoldersWhenTheyExistElseHome)
{
    const QUrl homeUrl = QUrl::fromLocalFile(home.path());
    EXPECT_EQ(PickerFolders::pictures(), homeUrl) << "named, but not made";
    EXPECT_EQ(PickerFolders::documents(), homeUrl);

    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Must come before mkpath, which would otherwise create folders outside the temporary home.
    ASSERT_TRUE(pictures.startsWith(home.path()) && documents.startsWith(home.path()));
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(documents));
    EXPECT_EQ(PickerFolders::pictures(), QUrl::fromLocalFile(pictures));
    EXPECT_EQ(PickerFolders::documents(), QUrl::fromLocalFile(documents));
    EXPECT_NE(PickerFolders::pictures(), QUrl::fromLocalFile(QDir::currentPath()));
}

} // namespace
