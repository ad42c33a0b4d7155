// The outbox in a browser, which has no SQLite file: the page keeps the events
// in IndexedDB (database `file`, store "events", keyed by seq), each with the
// line the export writes, so the page can export them itself:
//   await Module.exportAnalytics()   the kept events as text, oldest first
//   Module.downloadAnalytics()       the same, saved as a file
// Writes are asynchronous and never hold a frame. The numbers have to be
// known at once, so the session and seq counters are in local storage
// ("<file>.session", "<file>.seq"). No database is made and nothing is
// counted before the first event, so a player who declined leaves nothing
// behind. Without IndexedDB, or when it refuses an event, events stay in the
// page's memory for the session and the console says so once. An empty path
// keeps everything in memory, as natively.
#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/store/EventOutbox.h"

namespace engine {
namespace {

// JavaScript, not C++: the formatter would split its operators.
// clang-format off
EM_JS(void, pourfall_outbox_install, (const char* file, int limit), {
  var name = UTF8ToString(file);
  var seqKey = name + '.seq';
  var sessionKey = name + '.session';
  var unkept = [];  // this session's events the browser did not take
  var opening = null;
  var told = false;
  function keepInMemory(event, why) {
    if (!told) {
      told = true;
      console.warn('analytics: ' + why + '; events are kept in memory for this session only');
    }
    unkept.push(event);
    if (unkept.length > limit) unkept.shift();
  }
  function lastRecord(db) {
    return new Promise(function(resolve) {
      var request = db.transaction('events').objectStore('events').openCursor(null, 'prev');
      request.onsuccess = function() { resolve(request.result ? request.result.value : null); };
      request.onerror = function() { resolve(null); };
    });
  }
  // Counters cleared while the events were kept would hand out numbers the
  // database already holds: they go on from its newest event instead.
  function catchUp(db) {
    return lastRecord(db).then(function(last) {
      if (!last) return db;
      try {
        if ((Number(localStorage.getItem(seqKey)) || 0) < last.seq) localStorage.setItem(seqKey, String(last.seq));
        if ((Number(localStorage.getItem(sessionKey)) || 0) < last.session) localStorage.setItem(sessionKey, String(last.session));
      } catch (e) {
      }
      return db;
    });
  }
  function open() {
    if (opening) return opening;
    opening = new Promise(function(resolve) {
      var request;
      try {
        request = indexedDB.open(name, 1);
      } catch (e) {
        resolve({ db: null, why: 'this browser keeps no IndexedDB' });
        return;
      }
      request.onupgradeneeded = function() { request.result.createObjectStore('events', { keyPath: 'seq' }); };
      request.onsuccess = function() { catchUp(request.result).then(function(db) { resolve({ db: db }); }); };
      request.onerror = function() { resolve({ db: null, why: 'IndexedDB did not open (' + request.error + ')' }); };
    });
    return opening;
  }
  function kept(db) {
    return new Promise(function(resolve) {
      var request = db.transaction('events').objectStore('events').getAll();
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { resolve([]); };
    });
  }
  // Only a page that has kept events has a database to read: asking must not make one.
  function existing() {
    if (typeof indexedDB === 'undefined') return Promise.resolve({ db: null });
    if (opening || !indexedDB.databases) return open();
    return indexedDB.databases().then(function(all) {
      return all.some(function(d) { return d.name === name; }) ? open() : { db: null };
    }, open);
  }
  // A page that kept events before catches its counters up before the first event can need them.
  if (typeof indexedDB !== 'undefined' && indexedDB.databases) {
    indexedDB.databases().then(function(all) {
      if (all.some(function(d) { return d.name === name; })) open();
    }, function() {});
  }
  Module.pourfallOutbox = {
    count: function(key) {
      try {
        var n = Math.max(0, Math.floor(Number(localStorage.getItem(key)) || 0)) + 1;
        localStorage.setItem(key, String(n));
        return n;
      } catch (e) {
        return -1;
      }
    },
    keep: function(event, persist) {
      if (!persist) {
        unkept.push(event);
        if (unkept.length > limit) unkept.shift();
        return;
      }
      open().then(function(opened) {
        if (!opened.db) {
          keepInMemory(event, opened.why);
          return;
        }
        var lost = false;
        function refused(why) {
          if (lost) return;
          lost = true;
          keepInMemory(event, 'IndexedDB refused an event (' + why + ')');
        }
        try {
          var tx = opened.db.transaction('events', 'readwrite');
          tx.onabort = function() { refused(tx.error); };
          var store = tx.objectStore('events');
          store.add(event);  // a seq already there is refused, never overwritten
          store.delete(IDBKeyRange.upperBound(event.seq - limit));
        } catch (e) {
          refused(e);
        }
      });
    },
  };
  Module.exportAnalytics = function() {
    return existing().then(function(opened) {
      return opened.db ? kept(opened.db) : [];
    }).then(function(events) {
      var all = events.concat(unkept).sort(function(a, b) { return a.seq - b.seq; });
      return all.slice(-limit).map(function(e) { return e.line; }).join("");
    });
  };
  Module.downloadAnalytics = function(fileName) {
    return Module.exportAnalytics().then(function(text) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'application/jsonl' }));
      link.download = fileName || 'pourfall-analytics.jsonl';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    });
  };
});

// The counter's next number, stored before it is returned; -1 when local storage refuses.
EM_JS(double, pourfall_outbox_count, (const char* key), {
  return Module.pourfallOutbox.count(UTF8ToString(key));
});

EM_JS(void, pourfall_outbox_keep, (double seq, double timeMs, double session, const char* name,
                                   const char* properties, const char* line, int persist), {
  Module.pourfallOutbox.keep({ seq: seq, time: timeMs, session: session, name: UTF8ToString(name),
                               properties: UTF8ToString(properties), line: UTF8ToString(line) }, persist);
});
// clang-format on

}  // namespace

EventOutbox::EventOutbox(std::filesystem::path file, size_t limit)
    : path_(std::move(file)), limit_(limit == 0 ? 1 : limit) {
  if (!path_.empty()) pourfall_outbox_install(path_.c_str(), static_cast<int>(limit_));
}

EventOutbox::~EventOutbox() = default;

bool EventOutbox::persistent() const { return browserKeeps_; }

// The session's number once a run, at its first event; without local storage
// the session's events are kept in memory only, since numbers it cannot
// store could be handed out again.
std::optional<int64_t> EventOutbox::TakeSession() {
  if (session_) return session_;
  if (!path_.empty()) {
    const double session = pourfall_outbox_count((path_.string() + ".session").c_str());
    browserKeeps_ = session > 0;
    if (browserKeeps_) session_ = static_cast<int64_t>(session);
  }
  if (!session_) {
    if (!path_.empty())
      Log::Warning("analytics: local storage keeps no counters; events are kept for this session only");
    session_ = 1;
  }
  return session_;
}

void EventOutbox::Trim(std::deque<OutboxEvent>& events) const {
  while (events.size() > limit_) events.pop_front();
}

void EventOutbox::Append(int64_t timeMs, std::string name, std::string properties) {
  TakeSession();
  int64_t seq = nextMemorySeq_;
  if (browserKeeps_) {
    const double counted = pourfall_outbox_count((path_.string() + ".seq").c_str());
    browserKeeps_ = counted > 0;
    if (browserKeeps_) {
      seq = static_cast<int64_t>(counted);
    } else {
      Log::Warning("analytics: local storage refused the event counter; events are kept for this session only");
    }
  }
  nextMemorySeq_ = seq + 1;
  pending_.push_back({seq, timeMs, *session_, std::move(name), std::move(properties)});
  Trim(pending_);
  if (!path_.empty()) {
    const OutboxEvent& e = pending_.back();
    const std::string line = exportLine_ ? exportLine_(e) : "";
    pourfall_outbox_keep(static_cast<double>(e.seq), static_cast<double>(e.timeMs), static_cast<double>(e.session),
                         e.name.c_str(), e.properties.c_str(), line.c_str(), browserKeeps_ ? 1 : 0);
  }
}

// This session's events; the ones kept from earlier sessions are the page's to export.
std::vector<OutboxEvent> EventOutbox::Events() const { return {pending_.begin(), pending_.end()}; }

}  // namespace engine
