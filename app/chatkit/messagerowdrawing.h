#pragma once

#include "theme/paintedfont.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QTextLayout>
#include <QUrl>

#include <memory>

class QAbstractItemModel;

// One row of either chat's message list, drawn by one item that reads its row straight from the chat's row
// model (`rows`, `row`): the day label, the highlight after a jump, the avatar's disc and initial, the sender's
// name, the bubble's shape, its plain text (with the runs a chat highlights, its mentions, in their colours and
// bold) and the footer's text. A long chat scrolls thousands of these: read
// in C++ and drawn as one picture, a row handed to the next message costs its text's layout and one copy per
// frame, and none of its texts passes through the QML engine (whose collector a scroll's thousands of strings
// woke every few dozen frames). Everything is drawn as plain text.
//
// What few rows show stays an item of the row's own (the quote, an attachment, the reactions, the
// chat's extra, a footer's button or spinner, a card, the photo over the avatar): it tells the drawing its size,
// and the drawing says where it goes (`bubbleRect` and the other rects). All geometry is in the row's
// coordinates.
class MessageRowDrawing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    // The row read: the chat's row model and the row's index in it.
    // (a QObject for QML's tools: any list model.)
    Q_PROPERTY(QObject* rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)

    // The chat's look of its bubbles, the same on every row of a list.
    Q_PROPERTY(QFont bodyFont READ bodyFont WRITE setBodyFont NOTIFY styleChanged)
    Q_PROPERTY(qreal bubbleInset READ bubbleInset WRITE setBubbleInset NOTIFY styleChanged)
    Q_PROPERTY(qreal footerPixelSize READ footerPixelSize WRITE setFooterPixelSize NOTIFY styleChanged)
    Q_PROPERTY(qreal footerPadding READ footerPadding WRITE setFooterPadding NOTIFY styleChanged)

    // The row's place as the chat lays it out.
    Q_PROPERTY(bool avatarRoom READ avatarRoom WRITE setAvatarRoom NOTIFY styleChanged)
    Q_PROPERTY(bool avatarNarrows READ avatarNarrows WRITE setAvatarNarrows NOTIFY styleChanged)
    Q_PROPERTY(bool avatarShown READ avatarShown WRITE setAvatarShown NOTIFY styleChanged)
    // Who the avatar stands for: the sender's unless the chat names one for every row.
    Q_PROPERTY(QString avatarName READ avatarName WRITE setAvatarName NOTIFY contentChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY contentChanged)
    Q_PROPERTY(qreal topSpace READ topSpace WRITE setTopSpace NOTIFY styleChanged)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding NOTIFY styleChanged)
    Q_PROPERTY(qreal dragX READ dragX WRITE setDragX NOTIFY dragXChanged)
    // The chat's extra part below the bubble shows (an order to edit).
    Q_PROPERTY(bool extraShown READ extraShown WRITE setExtraShown NOTIFY extraShownChanged)

    // The sizes of the row's items, as they make themselves ((0, 0) while not shown).
    Q_PROPERTY(qreal cardHeight READ cardHeight WRITE setCardHeight NOTIFY partSizesChanged)
    Q_PROPERTY(QSizeF quoteSize READ quoteSize WRITE setQuoteSize NOTIFY partSizesChanged)
    Q_PROPERTY(QSizeF attachmentSize READ attachmentSize WRITE setAttachmentSize NOTIFY partSizesChanged)
    Q_PROPERTY(QSizeF reactionsSize READ reactionsSize WRITE setReactionsSize NOTIFY partSizesChanged)
    // The chat's reactions hang below the bubble at its side, or over its bottom corner on the other side.
    Q_PROPERTY(bool reactionsBelow READ reactionsBelow WRITE setReactionsBelow NOTIFY styleChanged)
    // The chat's quote (its title over two lines of its text in a tinted box as wide as the bubble) and its
    // reactions (a white pill of the emoji and their counts) are drawn, not parts; neither takes a tap.
    Q_PROPERTY(bool quoteDrawn READ quoteDrawn WRITE setQuoteDrawn NOTIFY styleChanged)
    Q_PROPERTY(bool reactionsDrawn READ reactionsDrawn WRITE setReactionsDrawn NOTIFY styleChanged)
    Q_PROPERTY(QSizeF extraSize READ extraSize WRITE setExtraSize NOTIFY partSizesChanged)
    Q_PROPERTY(QSizeF footerItemSize READ footerItemSize WRITE setFooterItemSize NOTIFY partSizesChanged)

    // What the row is, as read from its row.
    Q_PROPERTY(QString kind READ kind NOTIFY contentChanged)
    Q_PROPERTY(QString messageId READ messageId NOTIFY contentChanged)
    Q_PROPERTY(bool isBubble READ isBubble NOTIFY contentChanged)
    Q_PROPERTY(bool isCard READ isCard NOTIFY contentChanged)
    Q_PROPERTY(bool mine READ mine NOTIFY contentChanged)
    Q_PROPERTY(bool highlighted READ highlighted NOTIFY contentChanged)
    Q_PROPERTY(bool framed READ framed NOTIFY contentChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY contentChanged)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY contentChanged)
    // The quote and the reactions as parts of the row's own (not drawn).
    Q_PROPERTY(bool quoteIsPart READ quoteIsPart NOTIFY contentChanged)
    Q_PROPERTY(bool reactionsArePart READ reactionsArePart NOTIFY contentChanged)
    Q_PROPERTY(QString attachment READ attachment NOTIFY contentChanged)
    Q_PROPERTY(bool hasAttachment READ hasAttachment NOTIFY contentChanged)
    Q_PROPERTY(bool hasReactions READ hasReactions NOTIFY contentChanged)
    Q_PROPERTY(QString footerItem READ footerItem NOTIFY contentChanged)
    Q_PROPERTY(bool hasFooterItem READ hasFooterItem NOTIFY contentChanged)
    Q_PROPERTY(bool showsSenderName READ showsSenderName NOTIFY contentChanged)
    Q_PROPERTY(bool avatarDrawn READ avatarDrawn NOTIFY contentChanged)
    Q_PROPERTY(QUrl avatarPhoto READ avatarPhoto NOTIFY contentChanged)
    // Some item of the row's own is shown: the row loads its parts.
    Q_PROPERTY(bool needsParts READ needsParts NOTIFY needsPartsChanged)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY contentChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY contentChanged)
    // The texts drawn, as drawn (plain): the body's ("" when it is not shown), the sender's name, the
    // footer's, the day's; and all of them, for screen readers' and tests' eyes.
    Q_PROPERTY(QString shownText READ shownText NOTIFY contentChanged)
    Q_PROPERTY(QString shownSenderName READ shownSenderName NOTIFY contentChanged)
    Q_PROPERTY(QString shownAvatarName READ shownAvatarName NOTIFY contentChanged)
    Q_PROPERTY(QString footerText READ footerText NOTIFY contentChanged)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY contentChanged)
    Q_PROPERTY(QString shownQuoteTitle READ shownQuoteTitle NOTIFY contentChanged)
    Q_PROPERTY(QString shownQuoteText READ shownQuoteText NOTIFY contentChanged)
    // The drawn reactions, each "emoji" or "emoji count".
    Q_PROPERTY(QStringList shownReactions READ shownReactions NOTIFY contentChanged)
    // The runs of the body's text drawn highlighted (an internal chat's mentions), each as its text.
    Q_PROPERTY(QStringList shownHighlights READ shownHighlights NOTIFY contentChanged)
    Q_PROPERTY(QStringList drawnTexts READ drawnTexts NOTIFY contentChanged)

    // Where everything goes, as laid out.
    Q_PROPERTY(qreal maxColumnWidth READ maxColumnWidth NOTIFY laidOut)
    Q_PROPERTY(qreal sideInset READ sideInset NOTIFY laidOut)
    Q_PROPERTY(qreal inset READ inset NOTIFY laidOut)
    Q_PROPERTY(qreal innerWidth READ innerWidth NOTIFY laidOut)
    Q_PROPERTY(qreal bodyY READ bodyY NOTIFY laidOut)
    Q_PROPERTY(qreal bodyHeight READ bodyHeight NOTIFY laidOut)
    Q_PROPERTY(QRectF bubbleRect READ bubbleRect NOTIFY laidOut)
    Q_PROPERTY(qreal shapeHeight READ shapeHeight NOTIFY laidOut)
    Q_PROPERTY(qreal bodyTop READ bodyTop NOTIFY laidOut)
    Q_PROPERTY(qreal textTop READ textTop NOTIFY laidOut)
    Q_PROPERTY(QRectF avatarRect READ avatarRect NOTIFY laidOut)
    Q_PROPERTY(QRectF senderRect READ senderRect NOTIFY laidOut)
    Q_PROPERTY(QPointF reactionsAt READ reactionsAt NOTIFY laidOut)
    // The drawn reactions' pill, in the row.
    Q_PROPERTY(QRectF reactionsRect READ reactionsRect NOTIFY laidOut)
    Q_PROPERTY(QPointF extraAt READ extraAt NOTIFY laidOut)
    Q_PROPERTY(QPointF footerItemAt READ footerItemAt NOTIFY laidOut)

public:
    explicit MessageRowDrawing(QQuickItem* parent = nullptr);
    ~MessageRowDrawing() override;

    QObject* rows() const;
    void setRows(QObject* rows);
    int row() const { return m_row; }
    void setRow(int row);

    QFont bodyFont() const { return m_bodyFont; }
    void setBodyFont(const QFont& font);
    qreal bubbleInset() const { return m_bubbleInset; }
    void setBubbleInset(qreal inset) { setStyle(m_bubbleInset, inset); }
    qreal footerPixelSize() const { return m_footerPixelSize; }
    void setFooterPixelSize(qreal size);
    qreal footerPadding() const { return m_footerPadding; }
    void setFooterPadding(qreal padding) { setStyle(m_footerPadding, padding); }

    bool avatarRoom() const { return m_avatarRoom; }
    void setAvatarRoom(bool room) { setStyle(m_avatarRoom, room); }
    bool avatarNarrows() const { return m_avatarNarrows; }
    void setAvatarNarrows(bool narrows) { setStyle(m_avatarNarrows, narrows); }
    bool avatarShown() const { return m_avatarShown; }
    void setAvatarShown(bool shown) { setStyle(m_avatarShown, shown); }
    QString avatarName() const { return m_avatarName; }
    void setAvatarName(const QString& name);
    QString avatarUrl() const { return m_avatarUrl; }
    void setAvatarUrl(const QString& url);
    qreal topSpace() const { return m_topSpace; }
    void setTopSpace(qreal space) { setStyle(m_topSpace, space); }
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding) { setStyle(m_padding, padding); }
    qreal dragX() const { return m_dragX; }
    void setDragX(qreal x);
    bool extraShown() const { return m_extraShown; }
    void setExtraShown(bool shown);

    qreal cardHeight() const { return m_cardHeight; }
    void setCardHeight(qreal height) { setPartSize(m_cardHeight, height); }
    QSizeF quoteSize() const { return m_quoteSize; }
    void setQuoteSize(const QSizeF& size) { setPartSize(m_quoteSize, size); }
    QSizeF attachmentSize() const { return m_attachmentSize; }
    void setAttachmentSize(const QSizeF& size) { setPartSize(m_attachmentSize, size); }
    QSizeF reactionsSize() const { return m_reactionsSize; }
    void setReactionsSize(const QSizeF& size) { setPartSize(m_reactionsSize, size); }
    bool reactionsBelow() const { return m_reactionsBelow; }
    void setReactionsBelow(bool below) { setStyle(m_reactionsBelow, below); }
    bool quoteDrawn() const { return m_quoteDrawn; }
    void setQuoteDrawn(bool drawn);
    bool reactionsDrawn() const { return m_reactionsDrawn; }
    void setReactionsDrawn(bool drawn);
    QSizeF extraSize() const { return m_extraSize; }
    void setExtraSize(const QSizeF& size) { setPartSize(m_extraSize, size); }
    QSizeF footerItemSize() const { return m_footerItemSize; }
    void setFooterItemSize(const QSizeF& size) { setPartSize(m_footerItemSize, size); }

    QString kind() const { return m_kind; }
    QString messageId() const { return m_messageId; }
    bool isBubble() const { return m_kind == u"message" || m_kind == u"bubble"; }
    bool isCard() const { return !isBubble() && m_kind != u"day" && !m_kind.isEmpty(); }
    bool mine() const { return m_mine; }
    bool highlighted() const { return m_highlighted; }
    bool framed() const { return m_framed; }
    bool pending() const { return m_pending; }
    bool hasQuote() const { return isBubble() && m_framed && m_hasQuote; }
    bool quoteIsPart() const { return hasQuote() && !m_quoteDrawn; }
    bool reactionsArePart() const { return hasReactions() && !m_reactionsDrawn; }
    QString attachment() const { return isBubble() ? m_attachment : QString(); }
    bool hasAttachment() const { return !attachment().isEmpty(); }
    bool hasReactions() const { return isBubble() && m_hasReactions; }
    QString footerItem() const { return isBubble() ? m_footerItem : QString(); }
    bool hasFooterItem() const { return !footerItem().isEmpty(); }
    bool showsSenderName() const { return isBubble() && m_showsSenderName; }
    bool avatarDrawn() const { return isBubble() && m_avatarRoom && m_avatarShown; }
    QUrl avatarPhoto() const;
    bool needsParts() const;
    QColor foreground() const;
    QColor fillColor() const;
    QString shownText() const { return showsText() ? m_bodyText : QString(); }
    QStringList shownHighlights() const;
    QString shownSenderName() const { return showsSenderName() ? m_senderName : QString(); }
    QString shownAvatarName() const { return m_avatarNameSet ? m_avatarName : m_senderName; }
    QString footerText() const { return isBubble() ? m_footerText : QString(); }
    QString dayLabel() const { return showsDay() ? m_dayLabel : QString(); }
    QString shownQuoteTitle() const { return hasQuote() && m_quoteDrawn ? m_quoteTitle : QString(); }
    QString shownQuoteText() const { return hasQuote() && m_quoteDrawn ? m_quoteText : QString(); }
    QStringList shownReactions() const;
    QStringList drawnTexts() const;

    qreal maxColumnWidth() const { return m_maxColumnWidth; }
    qreal sideInset() const { return m_framed ? 12 : 0; }
    qreal inset() const { return m_framed ? m_bubbleInset : 0; }
    qreal innerWidth() const { return m_bubble.width() - 2 * sideInset(); }
    qreal bodyY() const { return m_bodyY; }
    qreal bodyHeight() const { return m_bodyHeight; }
    QRectF bubbleRect() const { return m_bubble; }
    qreal shapeHeight() const { return m_shapeHeight; }
    qreal bodyTop() const { return m_bodyTop; }
    qreal textTop() const { return m_textTop; }
    QRectF avatarRect() const { return m_avatar; }
    QRectF senderRect() const { return m_sender; }
    QPointF reactionsAt() const { return m_reactionsAt; }
    QRectF reactionsRect() const;
    QPointF extraAt() const { return m_extraAt; }
    QPointF footerItemAt() const { return m_footerItemAt; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void rowsChanged();
    void rowChanged();
    void styleChanged();
    void partSizesChanged();
    void dragXChanged();
    void extraShownChanged();
    void contentChanged();
    void needsPartsChanged();
    void laidOut();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    struct Roles;
    // The drawn quote's height at this width, its lines laid out for it.
    qreal layOutQuote(qreal width);
    QSizeF pillSize() const;

    template <typename T>
    void setStyle(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT styleChanged();
        layOut();
    }
    // A part's size arrives while the part is laid out by the row's own layout: the row is laid out again
    // before the frame, never from inside that change.
    template <typename T>
    void setPartSize(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT partSizesChanged();
        polish();
    }
    bool showsText() const { return isBubble() && m_showsText; }
    bool showsDay() const { return m_kind == u"day" || m_showsDay; }
    // Reads the row again from the model (a row handed to another message, or its data changed).
    void read();
    void followNeedsParts();
    void rowsDataChanged(const QModelIndex& from, const QModelIndex& to);
    // Works out where everything goes; the text is laid out again only when it, its font or its width changed.
    void layOut();
    void layOutText(qreal width);
    // What the row's items read of the layout, to tell them only of a change.
    struct Placement {
        qreal maxColumnWidth, bodyY, bodyHeight, shapeHeight, bodyTop, textTop, sideInset, inset;
        QRectF bubble, avatar, sender;
        QPointF reactionsAt, extraAt, footerItemAt;
        bool operator==(const Placement&) const = default;
    };
    Placement placement() const;

    QPointer<QAbstractItemModel> m_rows;
    std::unique_ptr<Roles> m_roles;
    QMetaObject::Connection m_dataChanged;
    QMetaObject::Connection m_reset;
    int m_row = -1;

    QFont m_bodyFont;
    qreal m_bubbleInset = 10;
    qreal m_footerPixelSize = 11;
    qreal m_footerPadding = 4;
    bool m_avatarRoom = false;
    bool m_avatarNarrows = false;
    bool m_avatarShown = true;
    QString m_avatarName;
    QString m_avatarUrl;
    bool m_avatarNameSet = false;
    bool m_avatarUrlSet = false;
    qreal m_topSpace = 0;
    qreal m_padding = 0;
    qreal m_dragX = 0;
    bool m_extraShown = false;
    bool m_needsParts = false;
    qreal m_cardHeight = 0;
    QSizeF m_quoteSize;
    QSizeF m_attachmentSize;
    QSizeF m_reactionsSize;
    bool m_reactionsBelow = false;
    bool m_quoteDrawn = false;
    bool m_reactionsDrawn = false;
    QSizeF m_extraSize;
    QSizeF m_footerItemSize;

    // Read from the row.
    QString m_kind;
    QString m_messageId;
    QString m_dayLabel;
    bool m_showsDay = false;
    bool m_mine = false;
    bool m_highlighted = false;
    bool m_framed = true;
    bool m_pending = false;
    bool m_hasQuote = false;
    QString m_attachment;
    bool m_showsText = false;
    bool m_hasReactions = false;
    bool m_showsSenderName = false;
    QString m_senderName;
    QString m_senderAvatarUrl;
    QString m_bodyText;
    // Runs of the body's text drawn in their own colours and bold, from the row's "textHighlights".
    QList<QTextLayout::FormatRange> m_highlights;
    QString m_footerText;
    QString m_footerItem;
    qreal m_corners[4] = {18, 18, 18, 18};
    QString m_quoteTitle;
    QString m_quoteText;
    struct Pill {
        QString emoji;
        QString count;
    };
    QList<Pill> m_pills;

    // The body's text as laid out, for the text, font and width it was laid out for.
    QTextLayout m_text;
    QString m_textLaidOut;
    QList<QTextLayout::FormatRange> m_highlightsLaidOut;
    QFont m_textFont;
    qreal m_textWidthLaidOut = -1;
    qreal m_textWidth = 0;  // the bubble's room for it: its widest line, or all of the width once it wrapped
    qreal m_textHeight = 0;
    PaintedFont m_footerFont; // made again only when its size changes
    // The drawn quote's text, laid out at the quote's width: its title elided, up to two lines of its text.
    QString m_quoteTitleShown;
    QStringList m_quoteLines;
    qreal m_quoteLinesWidth = -1;
    QSizeF m_pillSize;

    // As laid out.
    qreal m_maxColumnWidth = 0;
    qreal m_bodyY = 0;
    qreal m_bodyHeight = 0;
    qreal m_dayHeight = 0;
    QRectF m_bubble;
    qreal m_shapeHeight = 0;
    qreal m_bodyTop = 0;
    qreal m_textTop = 0;
    QRectF m_avatar;
    QRectF m_sender;
    QRectF m_highlight;
    QPointF m_reactionsAt; // in the bubble
    QPointF m_extraAt;
    QRectF m_footer; // the footer's text
    QPointF m_footerItemAt;
};
