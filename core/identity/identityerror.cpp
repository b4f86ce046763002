/*
 * Gives each identity error code its text for the user and maps the service's error strings to
 * those codes. fromServer() chains the two: the server's string picks a code through
 * codeForServerMessage(), and the constructor picks the message from the code. The server's own
 * wording is not kept in the error.
 */
#include "identityerror.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// NetworkError, UserMismatch and KeychainError have a text here but no entry in the server table
// below, so they arise only where code constructs them directly. A code without a case,
// InternalError included, gets the general server error text.
QString messageFor(int code)
{
    switch (code) {
    case IdentityError::InvalidCredential: return u"Thông tin đăng nhập không hợp lệ"_s;
    case IdentityError::UserDisabled: return u"Tài khoản đã bị vô hiệu hóa"_s;
    case IdentityError::OperationNotAllowed: return u"Phương thức đăng nhập này chưa được bật"_s;
    case IdentityError::EmailAlreadyInUse: return u"Email đã được sử dụng cho tài khoản khác"_s;
    case IdentityError::InvalidEmail: return u"Email không hợp lệ"_s;
    case IdentityError::WrongPassword: return u"Mật khẩu không đúng"_s;
    case IdentityError::TooManyRequests: return u"Thử quá nhiều lần, vui lòng thử lại sau"_s;
    case IdentityError::UserNotFound: return u"Không tìm thấy tài khoản"_s;
    case IdentityError::RequiresRecentLogin: return u"Vui lòng đăng nhập lại để tiếp tục"_s;
    case IdentityError::InvalidUserToken: return u"Phiên đăng nhập không còn hợp lệ"_s;
    case IdentityError::NetworkError: return u"Không kết nối được máy chủ xác thực"_s;
    case IdentityError::UserTokenExpired: return u"Phiên đăng nhập đã hết hạn"_s;
    case IdentityError::InvalidAPIKey: return u"Cấu hình xác thực không hợp lệ"_s;
    case IdentityError::UserMismatch: return u"Tài khoản xác thực không khớp với tài khoản đang đăng nhập"_s;
    case IdentityError::CredentialAlreadyInUse: return u"Thông tin đăng nhập đã gắn với tài khoản khác"_s;
    case IdentityError::WeakPassword: return u"Mật khẩu quá yếu"_s;
    case IdentityError::MissingEmail: return u"Chưa nhập email"_s;
    case IdentityError::KeychainError: return u"Không truy cập được kho khóa của máy"_s;
    default: return u"Lỗi máy chủ xác thực"_s;
    }
}

} // namespace

IdentityError::IdentityError(int code) : m_code(code), m_message(messageFor(code)) {}

int IdentityError::codeForServerMessage(const QString& serverMessage)
{
    // Built once, at the first call. Several server strings may share a code: EMAIL_NOT_FOUND and
    // USER_NOT_FOUND both give UserNotFound. The choice of code matters beyond the text, since
    // FirebaseTokenProvider treats UserTokenExpired, InvalidUserToken, UserNotFound and
    // UserDisabled as the end of the session.
    static const QHash<QString, int> codes{
        {u"INVALID_LOGIN_CREDENTIALS"_s, InvalidCredential},
        {u"INVALID_IDP_RESPONSE"_s, InvalidCredential},
        {u"INVALID_CREDENTIAL"_s, InvalidCredential},
        {u"USER_DISABLED"_s, UserDisabled},
        {u"OPERATION_NOT_ALLOWED"_s, OperationNotAllowed},
        {u"PASSWORD_LOGIN_DISABLED"_s, OperationNotAllowed},
        {u"EMAIL_EXISTS"_s, EmailAlreadyInUse},
        {u"INVALID_EMAIL"_s, InvalidEmail},
        {u"INVALID_PASSWORD"_s, WrongPassword},
        {u"MISSING_PASSWORD"_s, WrongPassword},
        {u"TOO_MANY_ATTEMPTS_TRY_LATER"_s, TooManyRequests},
        {u"EMAIL_NOT_FOUND"_s, UserNotFound},
        {u"USER_NOT_FOUND"_s, UserNotFound},
        {u"CREDENTIAL_TOO_OLD_LOGIN_AGAIN"_s, RequiresRecentLogin},
        {u"INVALID_ID_TOKEN"_s, InvalidUserToken},
        {u"INVALID_REFRESH_TOKEN"_s, InvalidUserToken},
        {u"MISSING_REFRESH_TOKEN"_s, InvalidUserToken},
        {u"TOKEN_EXPIRED"_s, UserTokenExpired},
        {u"USER_TOKEN_EXPIRED"_s, UserTokenExpired},
        {u"API_KEY_INVALID"_s, InvalidAPIKey},
        {u"INVALID_API_KEY"_s, InvalidAPIKey},
        {u"FEDERATED_USER_ID_ALREADY_LINKED"_s, CredentialAlreadyInUse},
        {u"WEAK_PASSWORD"_s, WeakPassword},
        {u"MISSING_EMAIL"_s, MissingEmail},
    };
    // "CODE : human text" and "CODE" alike.
    const QString head = serverMessage.section(u':', 0, 0).trimmed();
    // The match is exact and case-sensitive on the part before the first colon. "WEAK_PASSWORD :
    // too short" is cut to "WEAK_PASSWORD " and trimmed, which gives WeakPassword. An empty or
    // unknown string gives InternalError, so a new server code needs an entry above to get its own
    // message.
    return codes.value(head, InternalError);
}

IdentityError IdentityError::fromServer(const QString& serverMessage)
{
    return IdentityError(codeForServerMessage(serverMessage));
}

} // namespace marovelle
