// The rules the internal chat screens draw by: which chats a search keeps, a row's preview, badge and
// emphasis, and how picked photos and a chosen file are named, typed and size-checked.

#include "internalchattestsupport.h"
#include "internalchat/internalchatattachments.h"
#include "internalchat/internalchatlistrules.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Takes the name as an optional so that a case can tell an absent name from an empty one.
InternalChatSummary named(const QString& id, const QString& type, std::optional<QString> name)
{
    InternalChatSummary row;
    row.id = id;
    row.type = type;
    row.name = std::move(name);
    return row;
}

// Keeps the order of the rows, so comparing its result also checks that filtering does not reorder
// the list.
QStringList idsOf(const QList<InternalChatSummary>& rows)
{
    QStringList ids;
    for (const InternalChatSummary& row : rows)
        ids.append(row.id);
    return ids;
}

TEST(InternalChatListRules, SearchKeepsTheRowsWhoseDisplayNameHoldsIt)
{
    // "Đồng nghiệp" precomposed, and a group named with decomposed accents ("Kho Hà Nội").
    const QString decomposed = u"Kho Ha\u0300 No\u0302\u0323i"_s;
    // Two rows have no name and one has an empty name, so they can be found only by the label
    // displayed in place of a name. Both direct chats show the same label, which is why one query
    // returns d-unnamed and d-empty together.
    const QList<InternalChatSummary> rows{named(u"g-unnamed"_s, u"group"_s, std::nullopt),
                                          named(u"d-unnamed"_s, u"direct"_s, std::nullopt),
                                          named(u"g-shop"_s, u"group"_s, u"Cả tiệm"_s),
                                          named(u"g-store"_s, u"group"_s, decomposed),
                                          named(u"d-empty"_s, u"direct"_s, u""_s)};
    // Matching ignores case and accents, treats đ as d, and sees no difference between precomposed
    // and decomposed letters, on either side. Spaces and tabs around the query are trimmed, and a
    // query with nothing left lists all rows. A line break is not trimmed: "tiệm\n" finds nothing
    // although "  tiệm " finds g-shop.
    const struct {
        const char* name;
        QString search;
        QStringList ids;
    } cases[] = {
        {"empty lists all", u""_s, {u"g-unnamed"_s, u"d-unnamed"_s, u"g-shop"_s, u"g-store"_s, u"d-empty"_s}},
        {"blanks list all", u"  \t "_s, {u"g-unnamed"_s, u"d-unnamed"_s, u"g-shop"_s, u"g-store"_s, u"d-empty"_s}},
        {"capitals find an unnamed group", u"NHÓM"_s, {u"g-unnamed"_s}},
        {"typed without accents", u"Dong nghiep"_s, {u"d-unnamed"_s, u"d-empty"_s}},
        {"a plain d finds đ, a plain word its accented one", u"tiem"_s, {u"g-shop"_s}},
        {"the accented words find both", u"đồng"_s, {u"d-unnamed"_s, u"d-empty"_s}},
        {"trimmed of spaces", u"  tiệm "_s, {u"g-shop"_s}},
        {"a line break stays in the query", u"tiệm\n"_s, {}},
        {"precomposed finds decomposed", u"hà nội"_s, {u"g-store"_s}},
        {"decomposed finds precomposed", u"Ca\u0309 TIE\u0302\u0323M"_s, {u"g-shop"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(InternalChatListRules::filter(rows, c.search)), c.ids);
    }
}

TEST(InternalChatListRules, PreviewPrefixesTheLastWordOfAGroupsSender)
{
    // The last argument may be left out, giving a row with no known message type. Such a row is
    // treated as an ordinary message, so a group's sender is still prefixed.
    const auto row = [](const QString& type, std::optional<QString> preview, std::optional<QString> sender,
                        std::optional<QString> lastType = std::nullopt) {
        InternalChatSummary r = named(u"c"_s, type, std::nullopt);
        r.lastMessagePreview = std::move(preview);
        r.lastMessageSenderName = std::move(sender);
        r.lastMessageType = std::move(lastType);
        return r;
    };
    // The prefix is the sender's last word, split at spaces only: "Lê  Thu  " gives "Thu", since
    // empty pieces are skipped, while "Lê\tThu" stays whole. A name of nothing but spaces has no
    // word to take and is used as it is. The prefix also goes before the placeholder for a missing
    // preview, but not in direct chats or on system notices.
    const struct {
        const char* name;
        InternalChatSummary chat;
        QString preview;
    } cases[] = {
        {"three words", row(u"group"_s, u"Kho còn 12 hộp"_s, u"Trần Văn Minh"_s), u"Minh: Kho còn 12 hộp"_s},
        {"direct chats have no prefix", row(u"direct"_s, u"Kho còn 12 hộp"_s, u"Trần Văn Minh"_s), u"Kho còn 12 hộp"_s},
        {"system notices have no prefix", row(u"group"_s, u"Lan đã thêm Thu"_s, u"Lan"_s, u"system"_s), u"Lan đã thêm Thu"_s},
        {"no sender", row(u"group"_s, u"Chào"_s, std::nullopt), u"Chào"_s},
        {"empty sender", row(u"group"_s, u"Chào"_s, u""_s), u"Chào"_s},
        {"no messages", row(u"direct"_s, std::nullopt, std::nullopt), u"Chưa có tin nhắn"_s},
        {"empty preview", row(u"direct"_s, u""_s, std::nullopt), u"Chưa có tin nhắn"_s},
        {"sender without preview", row(u"group"_s, std::nullopt, u"Lê Thu"_s), u"Thu: Chưa có tin nhắn"_s},
        {"doubled and trailing spaces", row(u"group"_s, u"Ok"_s, u"Lê  Thu  "_s), u"Thu: Ok"_s},
        {"a tab stays in a word", row(u"group"_s, u"Ok"_s, u"Lê\tThu"_s), u"Lê\tThu: Ok"_s},
        {"spaces only", row(u"group"_s, u"Ok"_s, u"   "_s), u"   : Ok"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InternalChatListRules::preview(c.chat), c.preview);
    }
}

TEST(InternalChatListRules, BadgeAndEmphasis)
{
    EXPECT_EQ(InternalChatListRules::badgeText(1), u"1"_s);
    // 99 is the last count shown exactly; from 100 on the text is capped.
    EXPECT_EQ(InternalChatListRules::badgeText(99), u"99"_s);
    EXPECT_EQ(InternalChatListRules::badgeText(100), u"99+"_s);

    // A row stands out only with a count above zero and a muted flag that is not true. An absent
    // flag counts as not muted, and an absent count as nothing unread.
    const struct {
        const char* name;
        std::optional<int> unread;
        std::optional<bool> muted;
        bool emphasised;
    } cases[] = {
        {"unread", 3, std::nullopt, true},
        {"unread, not muted", 3, false, true},
        {"unread but muted", 3, true, false},
        {"nothing unread", 0, false, false},
        {"no count", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InternalChatListRules::isEmphasised(chatRow(u"c"_s, c.unread, c.muted)), c.emphasised);
    }
}

TEST(InternalChatAttachments, MimeTypes)
{
    // The suffix decides, whatever its case: "anh.PNG" is image/png. An unknown suffix and a name
    // without one, such as README or Makefile, both end at the general binary type.
    const struct {
        QString file;
        QString type;
    } cases[] = {
        {u"bao-cao.pdf"_s, u"application/pdf"_s},
        {u"anh.PNG"_s, u"image/png"_s},
        {u"anh.jpeg"_s, u"image/jpeg"_s},
        {u"bang-cham-cong.xlsx"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s},
        {u"ghi-chu.txt"_s, u"text/plain"_s},
        {u"tep.khongbiet"_s, u"application/octet-stream"_s},
        {u"README"_s, u"application/octet-stream"_s},
        {u"Makefile"_s, u"application/octet-stream"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(InternalChatAttachments::mimeType(c.file), c.type);
    }
}

TEST(InternalChatAttachments, TheSizeIsCheckedBeforeAnythingIsRead)
{
    // Removes the folder with its large files when the test ends, so the paths made below are
    // valid only within this test.
    QTemporaryDir folder;
    // Resizing sets the length without writing the bytes one by one. The checks are EXPECT because
    // ASSERT returns without a value and would not compile in a lambda that returns a string.
    const auto sparse = [&](const QString& name, qint64 size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    };
    // The limit is 20 × 1024 × 1024 = 20'971'520 bytes. A file of exactly that size is accepted,
    // and one byte more is refused.
    const QString limit = sparse(u"limit.bin"_s, 20'971'520);
    const QString over = sparse(u"over.bin"_s, 20'971'521);
    int opened = 0;
    // Counts the attempts to open a file, which is how the test can tell a refusal by size alone
    // from one made after reading. A null device reports that opening failed.
    const InternalChatAttachments::Opener counting = [&opened](const QString& path) -> std::unique_ptr<QIODevice> {
        ++opened;
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            return nullptr;
        return file;
    };

    const InternalChatAttachments::ChosenFile accepted = InternalChatAttachments::readChosen(limit, counting);
    EXPECT_EQ(accepted.error, u""_s);
    EXPECT_EQ(accepted.data.size(), 20'971'520);
    // This is the baseline for the refused file below, where the count must still be 1.
    EXPECT_EQ(opened, 1);

    const InternalChatAttachments::ChosenFile refused = InternalChatAttachments::readChosen(over, counting);
    EXPECT_EQ(refused.error, u"Tệp tối đa 20MB"_s);
    EXPECT_TRUE(refused.data.isEmpty());
    EXPECT_EQ(opened, 1) << "the file too large is never opened";

    // No opener is passed here, so the default one is used. A file that isn't there gives the
    // reading error, not the size error.
    EXPECT_EQ(InternalChatAttachments::readChosen(folder.filePath(u"missing.bin"_s)).error,
              u"Không đọc được tệp đã chọn"_s);

    // A file that grew past the limit after its size was read is refused all the same.
    QByteArray grown(20'971'521, 'x');
    // The path is ignored: the size on disk is that of the limit file and passes, but the device
    // delivers 20'971'521 bytes. The buffer only points at the byte array, which must therefore
    // outlive the device.
    const InternalChatAttachments::Opener growing = [&grown](const QString&) -> std::unique_ptr<QIODevice> {
        auto buffer = std::make_unique<QBuffer>(&grown);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    };
    // The first size check cannot catch this case, so the data that was read has to be measured as
    // well.
    EXPECT_EQ(InternalChatAttachments::readChosen(limit, growing).error, u"Tệp tối đa 20MB"_s);
}

} // namespace
