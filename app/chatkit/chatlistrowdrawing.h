#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QStringList>

// One chat as a list line of either chat list, drawn by one item: the avatar's disc and initial with the
// chat's channel badge or the group badge, the name with the chat's mark after it, the last message's preview,
// its time and under it the unread count with the mention mark before it. An emphasised line (unread) has the
// bold name and the blue time. The inbox beside an open chat keeps a dozen of these on screen in every frame
// of the chat's scroll: drawn as one picture a line costs one copy, where a line of twenty items cost their
// walk in every frame. Everything is drawn as plain text. The photo, once it has loaded, lies beneath the
// drawing where `avatarRect` says (the drawing leaves out the disc then and keeps the badge over it).
class ChatListRowDrawing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString preview READ preview WRITE setPreview NOTIFY previewChanged)
    Q_PROPERTY(QString timeText READ timeText WRITE setTimeText NOTIFY timeTextChanged)
    Q_PROPERTY(bool emphasised READ emphasised WRITE setEmphasised NOTIFY emphasisedChanged)
    Q_PROPERTY(qreal avatarSize READ avatarSize WRITE setAvatarSize NOTIFY avatarSizeChanged)
    // The photo covers the disc (it has loaded).
    Q_PROPERTY(bool photoShown READ photoShown WRITE setPhotoShown NOTIFY photoShownChanged)
    // The customer chat's channel badge on the avatar, or the internal chat's group badge.
    Q_PROPERTY(QString channelType READ channelType WRITE setChannelType NOTIFY channelTypeChanged)
    Q_PROPERTY(bool showsChannelBadge READ showsChannelBadge WRITE setShowsChannelBadge NOTIFY showsChannelBadgeChanged)
    Q_PROPERTY(bool group READ group WRITE setGroup NOTIFY groupChanged)
    // The mark after the name while `marked`: its symbol, colour and size.
    Q_PROPERTY(bool marked READ marked WRITE setMarked NOTIFY markedChanged)
    Q_PROPERTY(QString markSymbol READ markSymbol WRITE setMarkSymbol NOTIFY markSymbolChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY markColorChanged)
    Q_PROPERTY(qreal markSize READ markSize WRITE setMarkSize NOTIFY markSizeChanged)
    // The unread count as `badgeText` while `unread`, in `badgeColor`, the mention mark before it.
    Q_PROPERTY(bool unread READ unread WRITE setUnread NOTIFY unreadChanged)
    Q_PROPERTY(QString badgeText READ badgeText WRITE setBadgeText NOTIFY badgeTextChanged)
    Q_PROPERTY(QColor badgeColor READ badgeColor WRITE setBadgeColor NOTIFY badgeColorChanged)
    Q_PROPERTY(bool mentioned READ mentioned WRITE setMentioned NOTIFY mentionedChanged)
    Q_PROPERTY(QRectF avatarRect READ avatarRect NOTIFY geometryLaidOut)
    // Every text the drawing shows, as it shows it (plain).
    Q_PROPERTY(QStringList drawnTexts READ drawnTexts NOTIFY contentChanged)

public:
    explicit ChatListRowDrawing(QQuickItem* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { set(m_title, title, &ChatListRowDrawing::titleChanged); }
    QString preview() const { return m_preview; }
    void setPreview(const QString& preview) { set(m_preview, preview, &ChatListRowDrawing::previewChanged); }
    QString timeText() const { return m_timeText; }
    void setTimeText(const QString& text) { set(m_timeText, text, &ChatListRowDrawing::timeTextChanged); }
    bool emphasised() const { return m_emphasised; }
    void setEmphasised(bool emphasised) { set(m_emphasised, emphasised, &ChatListRowDrawing::emphasisedChanged); }
    qreal avatarSize() const { return m_avatarSize; }
    void setAvatarSize(qreal size) { set(m_avatarSize, size, &ChatListRowDrawing::avatarSizeChanged); }
    bool photoShown() const { return m_photoShown; }
    void setPhotoShown(bool shown) { set(m_photoShown, shown, &ChatListRowDrawing::photoShownChanged); }
    QString channelType() const { return m_channelType; }
    void setChannelType(const QString& type) { set(m_channelType, type, &ChatListRowDrawing::channelTypeChanged); }
    bool showsChannelBadge() const { return m_showsChannelBadge; }
    void setShowsChannelBadge(bool shows)
    {
        set(m_showsChannelBadge, shows, &ChatListRowDrawing::showsChannelBadgeChanged);
    }
    bool group() const { return m_group; }
    void setGroup(bool group) { set(m_group, group, &ChatListRowDrawing::groupChanged); }
    bool marked() const { return m_marked; }
    void setMarked(bool marked) { set(m_marked, marked, &ChatListRowDrawing::markedChanged); }
    QString markSymbol() const { return m_markSymbol; }
    void setMarkSymbol(const QString& symbol) { set(m_markSymbol, symbol, &ChatListRowDrawing::markSymbolChanged); }
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor& color) { set(m_markColor, color, &ChatListRowDrawing::markColorChanged); }
    qreal markSize() const { return m_markSize; }
    void setMarkSize(qreal size) { set(m_markSize, size, &ChatListRowDrawing::markSizeChanged); }
    bool unread() const { return m_unread; }
    void setUnread(bool unread) { set(m_unread, unread, &ChatListRowDrawing::unreadChanged); }
    QString badgeText() const { return m_badgeText; }
    void setBadgeText(const QString& text) { set(m_badgeText, text, &ChatListRowDrawing::badgeTextChanged); }
    QColor badgeColor() const { return m_badgeColor; }
    void setBadgeColor(const QColor& color) { set(m_badgeColor, color, &ChatListRowDrawing::badgeColorChanged); }
    bool mentioned() const { return m_mentioned; }
    void setMentioned(bool mentioned) { set(m_mentioned, mentioned, &ChatListRowDrawing::mentionedChanged); }

    QRectF avatarRect() const { return m_avatarRect; }
    QStringList drawnTexts() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void titleChanged();
    void previewChanged();
    void timeTextChanged();
    void emphasisedChanged();
    void avatarSizeChanged();
    void photoShownChanged();
    void channelTypeChanged();
    void showsChannelBadgeChanged();
    void groupChanged();
    void markedChanged();
    void markSymbolChanged();
    void markColorChanged();
    void markSizeChanged();
    void unreadChanged();
    void badgeTextChanged();
    void badgeColorChanged();
    void mentionedChanged();
    // Any of them.
    void contentChanged();
    void geometryLaidOut();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    template <typename T>
    void set(T& field, const T& value, void (ChatListRowDrawing::*notify)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*notify)();
        changed();
    }
    void changed();
    void layOut();

    QString m_title;
    QString m_preview;
    QString m_timeText;
    bool m_emphasised = false;
    qreal m_avatarSize = 58;
    bool m_photoShown = false;
    QString m_channelType;
    bool m_showsChannelBadge = false;
    bool m_group = false;
    bool m_marked = false;
    QString m_markSymbol;
    QColor m_markColor;
    qreal m_markSize = 12;
    bool m_unread = false;
    QString m_badgeText;
    QColor m_badgeColor;
    bool m_mentioned = false;

    // Where everything stands at the item's current width: worked out once per change, read by paint().
    QRectF m_avatarRect;
    QRectF m_channelBadge;
    QRectF m_groupBadge;
    QPointF m_titleAt;
    QString m_shownTitle;
    QRectF m_mark;
    QPointF m_previewAt;
    QString m_shownPreview;
    QPointF m_timeAt;
    QRectF m_mentionMark;
    QRectF m_badge;
};
