#pragma once

#include <QObject>
#include <QString>

namespace marovelle {

// What a composer's reply bar shows while the member answers a message: that a reply is being written, its
// title ("Đang trả lời …") and the quoted text. The screen's controller works the texts out and sets them
// here, so the composer binds to one small object instead of three properties of the controller.
class ReplyBanner : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool replying READ replying NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)

public:
    using QObject::QObject;

    bool replying() const { return m_replying; }
    const QString& title() const { return m_title; }
    const QString& preview() const { return m_preview; }
    // Empty texts when not replying.
    void show(bool replying, QString title, QString preview)
    {
        if (m_replying == replying && m_title == title && m_preview == preview)
            return;
        m_replying = replying;
        m_title = std::move(title);
        m_preview = std::move(preview);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    bool m_replying = false;
    QString m_title;
    QString m_preview;
};

} // namespace marovelle
