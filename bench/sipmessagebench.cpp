// One SIP message of the size a call carries: an INVITE of about 1.5 KB with its SDP offer, as the agent reads
// every received frame (parse) and writes every request (serialize). Bytes per second is the figure to watch.

#include "sip/sipmessage.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Returns the text both benchmarks start from. Everything in it is fixed, so each run measures the
// same message.
QString inviteWithSdp()
{
    SipMessage invite = SipMessage::request(u"INVITE"_s, u"sip:0901234567@pbx.example.vn"_s);
    invite.add(u"Via"_s, u"SIP/2.0/WSS h4k2m9x0qa.invalid;branch=z9hG4bKa1b2c3d4e5f6;rport"_s);
    invite.add(u"Max-Forwards"_s, u"70"_s);
    // Two Route headers in a row: the message has a repeated header name, whose order matters in
    // SIP, and not just one value for each name.
    invite.add(u"Route"_s, u"<sip:127.0.0.1:18080;transport=ws;r2=on;lr=on;ftag=k3j2h1g0>"_s);
    invite.add(u"Route"_s, u"<sip:127.0.0.1:15060;r2=on;lr=on;ftag=k3j2h1g0>"_s);
    invite.add(u"From"_s, u"<sip:1001@pbx.example.vn>;tag=k3j2h1g0"_s);
    invite.add(u"To"_s, u"<sip:0901234567@pbx.example.vn>"_s);
    invite.add(u"Call-ID"_s, u"a8d7f6e5c4b3a2918273"_s);
    invite.add(u"CSeq"_s, u"2 INVITE"_s);
    invite.add(u"Contact"_s, u"<sip:p0o9i8u7@h4k2m9x0qa.invalid;transport=ws>"_s);
    invite.add(u"Allow"_s, u"INVITE, ACK, CANCEL, BYE, OPTIONS"_s);
    invite.add(u"User-Agent"_s, u"Marovelle-iOS"_s);
    invite.add(u"Content-Type"_s, u"application/sdp"_s);
    invite.add(u"Proxy-Authorization"_s,
               u"Digest username=\"1001\", realm=\"pbx.example.vn\", nonce=\"ayLsQmsjVhbyRAxjxnQNX03wxRIYfsvT\", "
               "uri=\"sip:0901234567@pbx.example.vn\", response=\"6629fae49393a05397450978507c4ef1\", "
               "algorithm=MD5, qop=auth, nc=00000001, cnonce=\"0a4f113b9c8d7e6f\""_s);
    // The literals join into one string, and every SDP line carries its own CRLF, as the format
    // asks. A line added here needs one too, or it would run into the next.
    invite.body = u"v=0\r\no=- 4611731400430051336 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\na=group:BUNDLE 0\r\n"
                  "a=msid-semantic: WMS stream\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111 63 9 0 8 13 110 126\r\n"
                  "c=IN IP4 0.0.0.0\r\na=rtcp:9 IN IP4 0.0.0.0\r\na=candidate:1 1 udp 2122260223 192.168.1.20 54400 "
                  "typ host generation 0\r\na=ice-ufrag:8hhY\r\na=ice-pwd:asd88fgpdd777uzjYhagZg\r\n"
                  "a=fingerprint:sha-256 9C:29:69:3A:2B:44:E6:9B:7E:30:9B:71:25:3D:AE:10:49:EF:4E:4A:AF:22:1F:2A:"
                  "A7:68:5B:1A:8E:05:54:2F\r\na=setup:actpass\r\na=mid:0\r\na=sendrecv\r\na=rtcp-mux\r\n"
                  "a=rtpmap:111 opus/48000/2\r\na=rtcp-fb:111 transport-cc\r\na=fmtp:111 minptime=10;useinbandfec=1\r\n"
                  "a=rtpmap:63 red/48000/2\r\na=rtpmap:9 G722/8000\r\na=rtpmap:0 PCMU/8000\r\na=rtpmap:8 PCMA/8000\r\n"
                  "a=rtpmap:13 CN/8000\r\na=rtpmap:110 telephone-event/48000\r\na=rtpmap:126 telephone-event/8000\r\n"
                  "a=ssrc:3735928559 cname:marovelle\r\n"_s;
    return invite.serialize();
}

void BM_SipInvite_Parse(benchmark::State& state)
{
    // The library may call this function several times while it looks for a suitable number of
    // iterations; the static text is built only on the first call.
    static const QString text = inviteWithSdp();
    for (auto _ : state) {
        auto message = SipMessage::parse(text);
        // Without this check a message the parser turns down early would show up as a very fast
        // parse.
        if (!message)
            state.SkipWithError("the INVITE did not parse");
        benchmark::DoNotOptimize(message);
    }
    // QString holds UTF-16, so its own length counts code units; the UTF-8 size is the number of
    // bytes on the wire. The conversion happens after the loop and is not timed.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.toUtf8().size());
    state.counters["bytes"] = double(text.toUtf8().size());
}

void BM_SipInvite_Serialize(benchmark::State& state)
{
    // The message comes out of the parser rather than straight from the builder, so what is
    // serialized here is a message as parse() leaves it.
    static const SipMessage message = *SipMessage::parse(inviteWithSdp());
    // Measured once before the loop, so the UTF-8 conversion adds nothing to the time of
    // serialize().
    const qsizetype size = message.serialize().toUtf8().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(message.serialize());
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

} // namespace

// No unit is set, so times are shown in nanoseconds, the library's default.
BENCHMARK(BM_SipInvite_Parse);
BENCHMARK(BM_SipInvite_Serialize);
