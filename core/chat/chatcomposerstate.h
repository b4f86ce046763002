#pragma once

#include "sendprogress.h"

#include <QPointer>
#include <QUrl>

#include <functional>

namespace marovelle {

class ChatModelBase;

// What a chat screen's composer binds to in both chats: the draft, the field's focus, whether the draft can
// go, the reply bar and the send. The chat's model sends; each chat says how a text and picked photos reach
// it, what the reply bar shows and whether a failed text comes back into the draft. The screen makes one per
// open chat.
class ChatComposerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    // The reply bar: "Đang trả lời " + whom, and the quoted message's preview; empty while not replying.
    Q_PROPERTY(bool replying READ replying NOTIFY replyChanged)
    Q_PROPERTY(QString replyTitle READ replyTitle NOTIFY replyChanged)
    Q_PROPERTY(QString replyPreview READ replyPreview NOTIFY replyChanged)
    // The chat's sends in flight and the upload's share; null before the chat is there.
    Q_PROPERTY(marovelle::SendProgress* sending READ sending NOTIFY chatChanged)

public:
    using QObject::QObject;

    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool canSend() const;
    bool replying() const;
    QString replyTitle() const { return replying() ? replyTexts().title : QString(); }
    QString replyPreview() const { return replying() ? replyTexts().preview : QString(); }
    SendProgress* sending() const;

    // The trimmed draft goes; the field empties at once and keeps the focus. A blank draft stays.
    Q_INVOKABLE void sendDraft();
    // The reply bar's cancel button: the next send answers nothing.
    Q_INVOKABLE void cancelReply();
    // The photo picker's choice.
    Q_INVOKABLE virtual void choosePhotos(const QList<QUrl>& files) = 0;

Q_SIGNALS:
    void draftChanged();
    void focusedChanged();
    void replyChanged();
    void chatChanged();

protected:
    struct ReplyTexts {
        QString title;
        QString preview;
    };

    // The model sent to (null: none), whose reply the bar shows.
    void watch(ChatModelBase* chat);
    ChatModelBase* chatModel() const { return m_chat; }
    // The member's work, run where the chat runs it: to its end, even after the screen closed.
    void launch(std::function<QCoro::Task<>()> work) const;

    // The send of the trimmed text, ending with whether the chat stored it. Made as the member sends, it takes
    // along at once what goes with the text; it may end after the composer is gone.
    virtual std::function<QCoro::Task<bool>()> sendOf(const QString& text) = 0;
    // Whether a failed text comes back into the draft (else the list retries the failed message).
    virtual bool givesBackOnFailure() const { return false; }
    // Asked only while replying.
    virtual ReplyTexts replyTexts() const = 0;

    // A picture re-encoded for sending, off the GUI thread.
    static QCoro::Task<QByteArray> shrunk(QByteArray picture);
    // A photo file read and re-encoded for sending, off the GUI thread; empty when it cannot be read.
    static QCoro::Task<QByteArray> shrunkPhoto(QUrl file);

private:
    QPointer<ChatModelBase> m_chat;
    QMetaObject::Connection m_replyConnection;
    QString m_draft;
    bool m_focused = false;
};

} // namespace marovelle
