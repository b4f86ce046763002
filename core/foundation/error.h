#pragma once

#include <QString>

#include <exception>

namespace marovelle {

// Base of every error a user may see: it carries a Vietnamese message. APIError and the small feature errors
// derive from it, so a view model can show any of them with one catch.
class Error : public std::exception {
public:
    virtual QString message() const = 0;
    const char* what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// An error with nothing but its message, for features whose failures need no status.
class MessageError : public Error {
public:
    explicit MessageError(QString message) : m_message(std::move(message)) {}
    QString message() const override { return m_message; }

private:
    QString m_message;
};

// The work was cancelled: its owner went away or its key changed. Deliberately not an Error, so that a
// `catch (const Error&)` in a view model never turns a cancellation into a message on screen; it travels up
// to the scope that launched the work, which drops it.
class CancelledError final : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// The text to show or report for any caught exception: the Vietnamese message of an Error, else what().
QString describeException(const std::exception& error);

} // namespace marovelle
