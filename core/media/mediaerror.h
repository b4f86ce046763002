#pragma once

#include <QNetworkReply>

#include <exception>

namespace marovelle {

// Why remote media could not be had. Not a user-facing Error: the picture views show their own failure
// look and never a text, and nothing of it is reported.
class MediaError final : public std::exception {
public:
    enum class Code {
        BadServerResponse, // a status outside 200-299, an empty body or no HTTP reply at all
        UnsupportedURL,    // not https, nor http to this machine (isFetchableMediaURL), nor a redirect to such an
                           // address: never fetched, never read from disk
        TooLarge,          // the body passed the download size cap
        Transfer,          // the transfer itself failed (no connection, a time-out, a reset)
        CannotDecode,      // the bytes are no picture
    };

    explicit MediaError(Code code, QNetworkReply::NetworkError networkError = QNetworkReply::NoError)
        : m_code(code), m_networkError(networkError)
    {
    }

    Code code() const { return m_code; }
    // The network error behind a Transfer failure.
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    const char* what() const noexcept override;

    // Written out: std::exception has no comparison to default over.
    bool operator==(const MediaError& other) const
    {
        return m_code == other.m_code && m_networkError == other.m_networkError;
    }

private:
    Code m_code;
    QNetworkReply::NetworkError m_networkError;
};

} // namespace marovelle
