#pragma once

#include "chatmodel.h"

#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace marovelle {

// What a chat screen's composer binds to in both chats: the draft, the field's focus, whether the draft can
// go, the reply bar, the mentions picked since the last send, the picked photos and the send. The chat's
// model sends, its policy says how many photos a pick sends and whether a failed text comes back into the
// draft. The screen makes one per open chat; what it sends runs through the chat's launcher to its end, even
// after the screen closed.
class ChatComposerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::ChatModelBase* chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    // The reply bar: "Đang trả lời " + whom, and the quoted message's preview; empty while not replying.
    Q_PROPERTY(bool replying READ replying NOTIFY replyChanged)
    Q_PROPERTY(QString replyTitle READ replyTitle NOTIFY replyChanged)
    Q_PROPERTY(QString replyPreview READ replyPreview NOTIFY replyChanged)
    // The chat's sends in flight and the upload's share; null before the chat is there.
    Q_PROPERTY(marovelle::SendProgress* sending READ sending NOTIFY chatChanged)
    // Local picture files; a non-empty pick is sent as one message (as many as the chat sends), then the list
    // empties.
    Q_PROPERTY(QList<QUrl> photoItems READ photoItems WRITE setPhotoItems NOTIFY photoItemsChanged)
    // User id to the name inserted after "@": a lookup whose keys are data, not a record.
    Q_PROPERTY(QVariantMap pendingMentions READ pendingMentionMap NOTIFY pendingMentionsChanged)

public:
    using QObject::QObject;

    ChatModelBase* chat() const { return m_chat; }
    void setChat(ChatModelBase* chat);
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool canSend() const;
    bool replying() const;
    QString replyTitle() const { return replying() ? m_chat->replyTitle() : QString(); }
    QString replyPreview() const { return replying() ? m_chat->replyPreview() : QString(); }
    SendProgress* sending() const;
    const QList<QUrl>& photoItems() const { return m_photoItems; }
    void setPhotoItems(const QList<QUrl>& items);
    const QMap<QString, QString>& pendingMentions() const { return m_pending; }
    QVariantMap pendingMentionMap() const;

    // The trimmed draft goes; the field empties at once and keeps the focus. A blank draft stays.
    Q_INVOKABLE void sendDraft();
    // The reply bar's cancel button: the next send answers nothing.
    Q_INVOKABLE void cancelReply();
    // The photo picker's choice: the first ones the chat sends become photoItems; one that cannot be read is
    // dropped silently.
    Q_INVOKABLE void choosePhotos(const QList<QUrl>& files);

Q_SIGNALS:
    void chatChanged();
    void draftChanged();
    void focusedChanged();
    void replyChanged();
    void photoItemsChanged();
    void pendingMentionsChanged();

protected:
    void setPending(QMap<QString, QString> pending);
    // A picture re-encoded for sending, off the GUI thread.
    static QCoro::Task<QByteArray> shrunk(QByteArray picture);
    // A photo file read and re-encoded for sending, off the GUI thread; empty when it cannot be read.
    static QCoro::Task<QByteArray> shrunkPhoto(QUrl file);

private:
    void sendPhotos(QList<QUrl> picked);

    QPointer<ChatModelBase> m_chat;
    QString m_draft;
    bool m_focused = false;
    QList<QUrl> m_photoItems;
    QMap<QString, QString> m_pending;
    LoadState m_own; // what the composer does once a send ended: not once it is gone
};

} // namespace marovelle
