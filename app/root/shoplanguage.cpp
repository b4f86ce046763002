/*
 * Makes Vietnamese the application's default locale and supplies Vietnamese for texts that Qt
 * draws itself. install() sets the locale, then adds one translator to the application. When Qt
 * looks up a text, the translator joins context and source text into a key and reads it from a
 * table built on first use. A text that is not in the table falls through to other translators or
 * to its source wording.
 */
#include "shoplanguage.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace marovelle::shoplanguage {
namespace {

// Qt's own texts that our screens can show, by Qt's translation context and source text. The platform
// themes name the standard buttons (GNOME's with mnemonics); Qt Quick's file and message dialogs label their
// parts in their QML files.
class QtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // U+001F keeps context and source apart in the key. The match is exact, mnemonics
        // included: "&Save" is found under QGnomeTheme, while QPlatformTheme has "Save". A missing
        // key gives a null string, which Qt takes as "no translation here".
        return table().value(QString::fromLatin1(context) + u'\x1f' + QString::fromLatin1(sourceText));
    }
    // With no translation file loaded, the base class would call itself empty, and
    // installTranslator() would then not send the LanguageChange event.
    bool isEmpty() const override { return false; }

private:
    static const QHash<QString, QString>& table()
    {
        static const QHash<QString, QString> texts = [] {
            const struct {
                const char* context;
                const char* source;
                const char16_t* vietnamese;
            } rows[] = {
                {"QPlatformTheme", "OK", u"OK"},
                {"QPlatformTheme", "Save", u"Lưu"},
                {"QPlatformTheme", "Save All", u"Lưu tất cả"},
                {"QPlatformTheme", "Open", u"Mở"},
                {"QPlatformTheme", "&Yes", u"Có"},
                {"QPlatformTheme", "Yes to &All", u"Có cho tất cả"},
                {"QPlatformTheme", "&No", u"Không"},
                {"QPlatformTheme", "N&o to All", u"Không cho tất cả"},
                {"QPlatformTheme", "Abort", u"Hủy bỏ"},
                {"QPlatformTheme", "Retry", u"Thử lại"},
                {"QPlatformTheme", "Ignore", u"Bỏ qua"},
                {"QPlatformTheme", "Close", u"Đóng"},
                {"QPlatformTheme", "Cancel", u"Hủy"},
                {"QPlatformTheme", "Discard", u"Bỏ"},
                {"QPlatformTheme", "Help", u"Trợ giúp"},
                {"QPlatformTheme", "Apply", u"Áp dụng"},
                {"QPlatformTheme", "Reset", u"Đặt lại"},
                {"QPlatformTheme", "Restore Defaults", u"Khôi phục mặc định"},
                {"QGnomeTheme", "&OK", u"OK"},
                {"QGnomeTheme", "&Save", u"Lưu"},
                {"QGnomeTheme", "&Cancel", u"Hủy"},
                {"QGnomeTheme", "&Close", u"Đóng"},
                {"QGnomeTheme", "Close without Saving", u"Đóng không lưu"},
                {"FileDialog", "Filter", u"Bộ lọc"},
                {"FileDialog", "File name", u"Tên tệp"},
                {"MessageDialog", "Show Details...", u"Xem chi tiết…"},
                {"MessageDialog", "Hide Details...", u"Ẩn chi tiết…"},
            };
            QHash<QString, QString> made;
            for (const auto& row : rows)
                made.insert(QString::fromLatin1(row.context) + u'\x1f' + QString::fromLatin1(row.source),
                            QString::fromUtf16(row.vietnamese));
            return made;
        }();
        return texts;
    }
};

} // namespace

void install()
{
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    QCoreApplication* app = QCoreApplication::instance();
    // An earlier call left its translator as a direct child of the application, so a repeat call
    // stops here.
    if (!app || app->findChild<QtTexts*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // installTranslator() takes no ownership; the application frees the translator as its parent.
    QCoreApplication::installTranslator(new QtTexts(app));
}

} // namespace marovelle::shoplanguage
