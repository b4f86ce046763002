// The call page's side of the app: the global MV the engine commands, and the events it hears back
// ({t, s, cause, code}) through the web channel object "mv". Events wait in a buffer until the channel is
// up. Every MV.call ends with a "call" "ended" or "failed" event.
(function () {
  'use strict';

  var channelObject = null;
  var waiting = [];

  function post(t, s, cause, code) {
    var event = { t: t, s: s };
    if (cause) event.cause = String(cause);
    if (typeof code === 'number' && isFinite(code)) event.code = Math.trunc(code);
    if (channelObject) channelObject.post(event);
    else waiting.push(event);
  }

  if (typeof QWebChannel !== 'undefined' && window.qt && window.qt.webChannelTransport) {
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      channelObject = channel.objects.mv;
      var held = waiting;
      waiting = [];
      held.forEach(function (event) { channelObject.post(event); });
    });
  }

  // The library logs every SIP message, the password's digest included.
  if (window.JsSIP && JsSIP.debug) JsSIP.debug.disable();

  var ua = null;
  var account = null;
  var registration = 'none';   // none, registering, registered, failed
  var registrationCode = 0;    // the status of the last refused REGISTER
  var pendingNumber = null;    // a call asked for while the registration runs
  var session = null;
  var microphone = null;       // one capture for the page, asked for before the first peer connection
  var muted = false;

  function remoteAudio() { return document.getElementById('remote'); }

  function stopAgent() {
    if (!ua) return;
    var old = ua;
    ua = null;
    try { old.stop(); } catch (e) { /* already stopped */ }
  }

  function failPending(cause, code) {
    if (pendingNumber === null) return;
    pendingNumber = null;
    post('call', 'failed', cause, code);
  }

  function startAgent(config) {
    stopAgent();
    account = config;
    registration = 'registering';
    registrationCode = 0;
    var agent;
    try {
      agent = new JsSIP.UA({
        sockets: [new JsSIP.WebSocketInterface(config.wss)],
        uri: 'sip:' + config.ext + '@' + config.domain,
        password: config.password,
        register: true,
        session_timers: false,
        user_agent: 'Marovelle'
      });
    } catch (e) {
      registration = 'failed';
      post('reg', 'failed', 'registration', 0);
      failPending('registration', 0);
      return;
    }
    ua = agent;
    agent.on('registered', function () {
      if (agent !== ua) return;
      registration = 'registered';
      post('reg', 'registered');
      if (pendingNumber !== null) {
        var number = pendingNumber;
        pendingNumber = null;
        placeCall(number);
      }
    });
    agent.on('unregistered', function () {
      if (agent !== ua) return;
      if (registration === 'registered') registration = 'none';
      post('reg', 'unregistered');
    });
    agent.on('registrationFailed', function (e) {
      if (agent !== ua) return;
      registration = 'failed';
      registrationCode = e && e.response ? e.response.status_code : 0;
      post('reg', 'failed', 'registration', registrationCode);
      failPending('registration', registrationCode);
      stopAgent();
    });
    agent.on('disconnected', function () {
      if (agent !== ua) return;
      post('reg', 'disconnected');
      // The PBX cannot be reached before the first registration: the library would retry for ever, and a
      // waiting call would never end.
      if (registration === 'registering') {
        registration = 'failed';
        post('reg', 'failed', 'registration', 0);
        failPending('registration', 0);
        stopAgent();
      }
    });
    agent.start();
  }

  function captureMicrophone() {
    if (microphone && microphone.getAudioTracks().some(function (t) { return t.readyState === 'live'; }))
      return Promise.resolve(microphone);
    return navigator.mediaDevices.getUserMedia({ audio: true }).then(function (stream) {
      microphone = stream;
      return stream;
    });
  }

  function placeCall(number) {
    var agent = ua;
    captureMicrophone().then(function (stream) {
      if (agent !== ua || !ua) {
        post('call', 'failed', 'registration', 0);
        return;
      }
      var servers = (account.stun || []).map(function (url) { return { urls: url }; });
      var localEnd = false;
      var current;
      try {
        current = ua.call('sip:' + number + '@' + account.domain, {
          mediaStream: stream,
          pcConfig: { iceServers: servers },
          rtcOfferConstraints: { offerToReceiveAudio: true, offerToReceiveVideo: false }
        });
      } catch (e) {
        post('call', 'failed', e && e.message ? String(e.message) : 'call', 0);
        return;
      }
      session = current;
      muted = false;
      post('call', 'calling');
      current.on('peerconnection', function (e) {
        e.peerconnection.addEventListener('track', function (t) {
          if (t.streams && t.streams[0]) remoteAudio().srcObject = t.streams[0];
        });
      });
      current.on('progress', function () { post('call', 'ringing'); });
      current.on('confirmed', function () { post('call', 'connected'); });
      current.on('ended', function () {
        if (session === current) session = null;
        post('call', 'ended');
      });
      current.on('failed', function (e) {
        if (session === current) session = null;
        // Our own hang-up before the answer is the end of the call, not a failure to show.
        if (e.originator === 'local' && e.cause === JsSIP.C.causes.CANCELED) {
          post('call', 'ended');
          return;
        }
        var code = e.message && typeof e.message.status_code === 'number' ? e.message.status_code : 0;
        post('call', 'failed', e.cause || '', code);
      });
      current.on('sdp', function () { /* left as it comes */ });
    }, function (e) {
      // No input at all is told apart from one the system would not hand over: the member fixes each
      // differently.
      post('call', 'failed', e && e.name === 'NotFoundError' ? 'nomicrophone' : 'getusermediafailed', 0);
    });
  }

  window.MV = {
    start: function (config) { startAgent(config); },
    call: function (number) {
      if (session || pendingNumber !== null) {
        post('call', 'failed', 'Busy', 0);
        return;
      }
      if (!ua || registration === 'failed' || registration === 'none') {
        post('call', 'failed', 'registration', registration === 'failed' ? registrationCode : 0);
        return;
      }
      if (registration === 'registering') {
        pendingNumber = String(number);
        return;
      }
      placeCall(String(number));
    },
    mute: function (on) {
      muted = !!on;
      if (!session) return;
      try {
        if (muted) session.mute({ audio: true });
        else session.unmute({ audio: true });
      } catch (e) { /* the call is ending */ }
    },
    hangup: function () {
      if (pendingNumber !== null) {
        pendingNumber = null;
        post('call', 'ended');
        return;
      }
      if (!session) return;
      try { session.terminate(); } catch (e) {
        session = null;
        post('call', 'ended');
      }
    },
    stop: function () {
      failPending('registration', 0);
      stopAgent();
      registration = 'none';
    }
  };
})();
