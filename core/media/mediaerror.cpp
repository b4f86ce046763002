/*
 * Gives each MediaError code a fixed text as a string literal, so what() allocates nothing and its
 * pointer outlives the exception.
 */
#include "mediaerror.h"

namespace marovelle {

const char* MediaError::what() const noexcept
{
    switch (m_code) {
    case Code::BadServerResponse: return "bad server response";
    case Code::UnsupportedURL: return "unsupported URL";
    case Code::TooLarge: return "media too large";
    case Code::Transfer: return "media transfer failed";
    case Code::CannotDecode: return "cannot decode content data";
    }
    return "media error";
}

} // namespace marovelle
