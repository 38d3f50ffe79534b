/*
 * Runs loopback HTTP servers, one per host index, that play a cloud service with scripted answers
 * and faults. start lets the system pick the ports and writes the addresses to a hosts file under
 * the root. PeerCloudGlue::handle passes a request to respond, which picks a served body, a signed
 * API answer or an echo reply, applies the path's fault and calls send; replies other than whole
 * files are then read block by block in read_body. Songs, answers, faults and the request log are
 * shared under lock_, and wake_ ends waits on a release or a stop.
 */
#include "platform/peers/peer_cloud.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/plat_cloud_hosts.h"
#include "platform/peers/peer_common.h"

// What a reply sends: bytes held in memory or a host file.
struct PeerCloud::Body {
    std::string bytes;
    std::string host_file;
    // Set once when the body is made, for a host file from stat, and announced as the reply's
    // length even if the file changes later.
    uint64_t size = 0;
};

namespace {
const char kSignature[] = "&Signature=";
// The index pairs a path with a host only in the hosts file that start writes; respond answers
// each of these paths on every host.
const char* const kEchoPaths[PeerCloud::kHosts] = {"/echo/1", "/echo/2", "/ip/ip.php"};

// One reply in flight: its body and fault, read by MHD block by block.
struct Stream {
    PeerCloud* peer;
    // Shared ownership keeps the bytes alive while MHD reads them, even if the path is given a new
    // body meanwhile.
    std::shared_ptr<const PeerCloud::Body> body;
    // Open only when a host file is sent with a fault, since whole files take another way in send;
    // free_stream closes it.
    int fd = -1;
    uint64_t end = 0;  // bytes sent before the connection closes (truncation) or the size
    // A byte position for a stall, bytes a second for a slow reply, the number of bytes to send
    // for a truncation.
    long long fault_arg = 0;
    PeerCloud::Fault fault = PeerCloud::Fault::None;
    uint64_t generation = 0;  // release count when the reply started
};

std::string md5_hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < len; i++) {
        hex += digits[md[i] >> 4];
        hex += digits[md[i] & 15];
    }
    return hex;
}

// A query's signature is the MD5 of the text between '?' and "&Signature=".
bool signed_right(const std::string& query) {
    // The last occurrence is used and everything after it is taken as the signature, so the
    // signature must be the query's final field. The comparison is with lower-case hex, so
    // upper-case digits don't match.
    const size_t at = query.rfind(kSignature);
    return at != std::string::npos && query.substr(at + strlen(kSignature)) == md5_hex(query.substr(0, at));
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The decoded value of name in a raw query; empty when absent.
std::string query_value(const std::string& query, const std::string& name) {
    size_t pos = 0;
    // The last pair sets pos to size + 1, which ends the loop; a pos equal to size is the empty
    // pair after a trailing '&'.
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(pos, end - pos);
        // Comparing the '=' as well keeps a search for Song from matching SongCode=7. The first
        // match wins.
        if (pair.compare(0, name.size() + 1, name + "=") == 0) {
            std::string v;
            for (size_t i = name.size() + 1; i < pair.size(); i++) {
                // Both hex digits must be there, otherwise the percent sign is kept: %41 becomes
                // A, while %4 and %zz stay as they are. A plus sign isn't turned into a space.
                if (pair[i] == '%' && i + 2 < pair.size() && hex_value(pair[i + 1]) >= 0 && hex_value(pair[i + 2]) >= 0) {
                    v += (char)(hex_value(pair[i + 1]) * 16 + hex_value(pair[i + 2]));
                    i += 2;
                } else {
                    v += pair[i];
                }
            }
            return v;
        }
        pos = end + 1;
    }
    return "";
}

// How many fields of a scripted answer's "NAME=VALUE&..." the request's query holds alike, or -1
// when one differs.
int fields_matched(const std::string& fields, const std::string& query) {
    // Fields A=1&B=2 against the query A=1&B=2&C=3 give 2, against A=1 they give -1, and an empty
    // field text gives 0.
    int n = 0;
    for (size_t pos = 0; pos < fields.size(); n++) {
        size_t end = fields.find('&', pos);
        if (end == std::string::npos) end = fields.size();
        const std::string field = fields.substr(pos, end - pos);
        const size_t eq = field.find('=');
        // Only the query's side is decoded, so a scripted value must be plain text. An absent name
        // reads as empty, so the field NAME= also matches a query without NAME.
        if (eq == std::string::npos || query_value(query, field.substr(0, eq)) != field.substr(eq + 1)) return -1;
        pos = end + 1;
    }
    return n;
}

std::string json_text(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up aren't negative and taken for control characters;
    // they pass through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20) {
            char esc[8];
            snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

std::string json_answer(long long state, const PeerCloud::Members& members) {
    std::string out = "{";
    for (const auto& [name, value] : members) {
        out += json_text(name) + ":";
        out += std::holds_alternative<long long>(value) ? std::to_string(std::get<long long>(value))
                                                        : json_text(std::get<std::string>(value));
        // A comma can follow each member because MessageState comes after them all; with no
        // members the text is still valid JSON.
        out += ",";
    }
    return out + "\"MessageState\":" + std::to_string(state) + "}";
}

std::shared_ptr<const PeerCloud::Body> bytes_body(std::string bytes) {
    auto body = std::make_shared<PeerCloud::Body>();
    // Read before the move below, which may leave the string empty.
    body->size = bytes.size();
    body->bytes = std::move(bytes);
    return body;
}

std::shared_ptr<const PeerCloud::Body> file_body(const std::string& host_file) {
    struct stat st{};
    if (stat(host_file.c_str(), &st) != 0) return nullptr;
    auto body = std::make_shared<PeerCloud::Body>();
    body->host_file = host_file;
    body->size = (uint64_t)st.st_size;
    return body;
}

std::string extension_of(const std::string& file) {
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "mpg" : file.substr(dot + 1);
}

std::string error_page(int status) {
    return "<html><head><title>" + std::to_string(status) + "</title></head><body><h1>" +
           (status == 404 ? "Not Found" : "Internal Server Error") + "</h1></body></html>";
}
}  // namespace

// The server's callbacks, with the peer's private parts.
struct PeerCloudGlue {
    struct Request {
        std::string uri;  // as sent, query included
    };

    // MHD hands the returned pointer to handle as the initial *req. This is how the query reaches
    // respond as sent, since the URL argument of handle comes without it. completed deletes the
    // request.
    static void* log_uri(void*, const char* uri, MHD_Connection*) { return new Request{uri}; }

    static void completed(void*, MHD_Connection*, void** req, MHD_RequestTerminationCode) {
        delete static_cast<Request*>(*req);
        *req = nullptr;
    }

    static MHD_Result handle(void* cls, MHD_Connection* c, const char*, const char* method, const char*,
                             const char*, size_t* upload_size, void** req) {
        auto* host = static_cast<PeerCloud::HostCls*>(cls);
        if (*upload_size != 0) {  // a POST body is taken and ignored
            *upload_size = 0;
            return MHD_YES;
        }
        const Request* r = static_cast<const Request*>(*req);
        // MHD_NO makes MHD drop the connection; it is returned when send could not build or queue
        // a reply.
        return host->peer->respond(c, host->host, method, r ? r->uri : "/") ? MHD_YES : MHD_NO;
    }

    // MHD calls this with the number of body bytes already produced, until the announced size is
    // reached. Returning fewer bytes than max is allowed, and the faults rely on that; the error
    // value closes the connection.
    static ssize_t read_body(void* cls, uint64_t pos, char* buf, size_t max) {
        Stream* s = static_cast<Stream*>(cls);
        // Once the stall point is reached, each call asks wait_release, which returns at once
        // after the first release because the generation then differs for good. A stop ends the
        // reply instead.
        if (s->fault == PeerCloud::Fault::Stall && pos >= (uint64_t)s->fault_arg &&
            !s->peer->wait_release(s->generation))
            return MHD_CONTENT_READER_END_WITH_ERROR;
        if (pos >= s->end) return MHD_CONTENT_READER_END_WITH_ERROR;  // only a truncation ends early
        uint64_t n = std::min<uint64_t>(max, s->end - pos);
        // Cuts the block so that it never crosses the stall point: with a stall at 1000, a block
        // from 600 holds at most 400 bytes and the call at 1000 waits.
        if (s->fault == PeerCloud::Fault::Stall && pos < (uint64_t)s->fault_arg)
            n = std::min<uint64_t>(n, (uint64_t)s->fault_arg - pos);
        if (s->fault == PeerCloud::Fault::Slow) {
            // A twentieth of the rate every 50 ms.
            n = std::min<uint64_t>(n, (uint64_t)std::max<long long>(1, s->fault_arg / 20));
            if (!s->peer->pause_ms(50)) return MHD_CONTENT_READER_END_WITH_ERROR;
        }
        if (s->fd >= 0) {
            // The position comes from MHD, so no file offset has to be kept. A file that has
            // shrunk since its size was taken gives 0 here, which ends the reply with an error.
            const ssize_t got = pread(s->fd, buf, n, (off_t)pos);
            return got > 0 ? got : MHD_CONTENT_READER_END_WITH_ERROR;
        }
        memcpy(buf, s->body->bytes.data() + pos, n);
        return (ssize_t)n;
    }

    // MHD calls this when the response's last reference is gone, so the stream outlives send for
    // as long as the reply is under way.
    static void free_stream(void* cls) {
        Stream* s = static_cast<Stream*>(cls);
        if (s->fd >= 0) close(s->fd);
        delete s;
    }
};

PeerCloud::PeerCloud(std::string root_dir) : root_(std::move(root_dir)) {}

// The server threads use this object's members, so they must have ended before those are
// destroyed.
PeerCloud::~PeerCloud() { stop(); }

int PeerCloud::start() {
    if (running()) return 0;
    {
        std::lock_guard<std::mutex> lk(lock_);
        // Has to be cleared before a server starts, as stalled and slow replies break off at once
        // while it is set.
        stopping_ = false;
    }
    plat_cloud_hosts_t hosts{};
    for (int h = 0; h < kHosts; h++) {
        // The port stays 0 from the zero initialisation, so the system picks a free one, which is
        // read back once the server is bound.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // MHD keeps the address of this entry as the handler's context, so it has to live as long
        // as the server and can't be a local.
        cls_[h] = HostCls{this, h};
        // A thread per connection: a stalled or slow reply holds only its own connection.
        daemons_[h] = MHD_start_daemon(
            MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_THREAD_PER_CONNECTION, 0, nullptr, nullptr,
            &PeerCloudGlue::handle, &cls_[h], MHD_OPTION_SOCK_ADDR, (sockaddr*)&addr, MHD_OPTION_URI_LOG_CALLBACK,
            &PeerCloudGlue::log_uri, nullptr, MHD_OPTION_NOTIFY_COMPLETED, &PeerCloudGlue::completed, nullptr,
            MHD_OPTION_END);
        const MHD_DaemonInfo* info = daemons_[h] ? MHD_get_daemon_info(daemons_[h], MHD_DAEMON_INFO_BIND_PORT) : nullptr;
        // A failure at any host also takes down the hosts started earlier in this loop, so start
        // leaves either all servers running or none.
        if (info == nullptr) {
            stop();
            return -1;
        }
        // Must be stored before base_url is called, which builds its text from it.
        ports_[h] = info->port;
        snprintf(hosts.base[h], PLAT_CLOUD_URL_SIZE, "%s", base_url(h).c_str());
        snprintf(hosts.echo[h], PLAT_CLOUD_URL_SIZE, "%s%s", base_url(h).c_str(), kEchoPaths[h]);
    }
    const std::string etc = root_ + "/etc";
    // The result isn't looked at: the directory may well exist already, and if it can't be made,
    // writing the file in it fails next.
    mkdir(etc.c_str(), 0755);
    if (plat_cloud_hosts_write((root_ + PLAT_CLOUD_HOSTS_FILE).c_str(), &hosts) != 0) {
        stop();
        return -1;
    }
    return 0;
}

void PeerCloud::stop() {
    {
        std::lock_guard<std::mutex> lk(lock_);
        // MHD_stop_daemon waits for the connection threads, so threads held in wait_release or
        // pause_ms have to be told to leave first, and lock_ must be free by then for them to wake
        // up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (MHD_Daemon*& d : daemons_) {
        if (d != nullptr) MHD_stop_daemon(d);
        // Null marks the server as gone, so a further stop, such as the destructor's, skips it.
        d = nullptr;
    }
}

std::string PeerCloud::base_url(int host) const { return "http://127.0.0.1:" + std::to_string(ports_[host]); }

void PeerCloud::add_song(const std::string& number, const std::string& host_file) {
    const std::string path = "/songs/" + number + "." + extension_of(host_file);
    // serve_file takes lock_ itself, so it has to run before the lock here. The song keeps only
    // the path; the file behind it is looked up at each request, and one that was never served is
    // answered as no such song.
    serve_file(path, host_file);
    std::lock_guard<std::mutex> lk(lock_);
    songs_[number] = path;
}

void PeerCloud::add_song_bytes(const std::string& number, std::string bytes, const std::string& ext) {
    const std::string path = "/songs/" + number + "." + ext;
    serve_bytes(path, std::move(bytes));
    std::lock_guard<std::mutex> lk(lock_);
    songs_[number] = path;
}

void PeerCloud::serve_file(const std::string& path, const std::string& host_file) {
    auto body = file_body(host_file);
    std::lock_guard<std::mutex> lk(lock_);
    // A host file that can't be found leaves the path as it was, so a body served there earlier
    // stays.
    if (body) files_[path] = body;
}

void PeerCloud::serve_bytes(const std::string& path, std::string bytes) {
    auto body = bytes_body(std::move(bytes));
    std::lock_guard<std::mutex> lk(lock_);
    files_[path] = body;
}

void PeerCloud::answer(const std::string& path, long long message_state, Members members, int host) {
    std::lock_guard<std::mutex> lk(lock_);
    // The path may end in '?' and fields to match, and that whole text is the key. The same text
    // for the same host replaces the answer; other fields make a further one, and clear_answer
    // needs the very same text and host.
    answers_[{host, path}] = Scripted{message_state, std::move(members)};
}

void PeerCloud::clear_answer(const std::string& path, int host) {
    std::lock_guard<std::mutex> lk(lock_);
    answers_.erase({host, path});
}

void PeerCloud::set_fault(const std::string& path, Fault fault, long long arg, int host) {
    std::lock_guard<std::mutex> lk(lock_);
    if (fault == Fault::None) faults_.erase({host, path});
    else faults_[{host, path}] = FaultSet{fault, arg};
}

void PeerCloud::release() {
    {
        std::lock_guard<std::mutex> lk(lock_);
        // A count instead of a flag lets each stalled reply compare with the value at its own
        // start, so one release frees all stalls then waiting and none that begins later.
        release_generation_++;
    }
    wake_.notify_all();
}

std::vector<std::string> PeerCloud::requests() const {
    std::lock_guard<std::mutex> lk(lock_);
    return requests_;
}

bool PeerCloud::wait_for_requests(size_t count, int timeout_ms) const {
    // requests locks and copies on each check, so lock_ is free in between for new requests to be
    // recorded.
    return peer_wait_until([&] { return requests().size() >= count; }, timeout_ms);
}

void PeerCloud::on_request(std::function<void(const std::string&)> log) {
    std::lock_guard<std::mutex> lk(lock_);
    log_ = std::move(log);
}

bool PeerCloud::fault_named(const std::string& name, Fault* fault) {
    static const std::pair<const char*, Fault> names[] = {
        {"none", Fault::None},         {"slow", Fault::Slow},   {"stall", Fault::Stall},
        {"truncated", Fault::Truncated}, {"filesize", Fault::Filesize}, {"badjson", Fault::BadJson},
        {"empty", Fault::Empty},       {"long", Fault::Long},   {"404", Fault::NotFound},
        {"500", Fault::ServerError},
    };
    // An unknown name leaves *fault untouched.
    for (const auto& [n, f] : names) {
        if (name == n) {
            *fault = f;
            return true;
        }
    }
    return false;
}

bool PeerCloud::wait_release(uint64_t generation) {
    std::unique_lock<std::mutex> lk(lock_);
    wake_.wait(lk, [&] { return stopping_ || release_generation_ != generation; });
    // A stop wins over a release, so a reply freed by both is broken off.
    return !stopping_;
}

bool PeerCloud::pause_ms(int ms) {
    std::unique_lock<std::mutex> lk(lock_);
    // The wait gives the predicate's value, so true means the full pause passed without a stop. A
    // release wakes this too, but the predicate sends it back to wait for the rest of the time.
    return !wake_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

// The caller must hold lock_ for as long as it uses the result, which points into answers_.
const PeerCloud::Scripted* PeerCloud::scripted(int host, const std::string& path, const std::string& query) const {
    // An answer set for this host wins over one for all hosts, even if the latter matches more
    // fields.
    for (const int h : {host, kAllHosts}) {
        const Scripted* best = nullptr;
        int most = -1;
        for (const auto& [key, answer] : answers_) {
            const size_t q = key.second.find('?');
            if (key.first != h || key.second.substr(0, q) != path) continue;
            const int n = q == std::string::npos ? 0 : fields_matched(key.second.substr(q + 1), query);
            // For the query A=1&B=2, the key path?A=1&B=2 counts 2 and beats path?A=1 with 1 and
            // the bare path with 0. A key with a differing field counts -1, which never exceeds
            // the starting value, and on a tie the first one met stays.
            if (n > most) {
                best = &answer;
                most = n;
            }
        }
        if (best != nullptr) return best;
    }
    return nullptr;
}

PeerCloud::FaultSet PeerCloud::fault_of(int host, const std::string& path) const {
    std::lock_guard<std::mutex> lk(lock_);
    auto it = faults_.find({host, path});
    // A fault set for this host comes before one set for all hosts.
    if (it == faults_.end()) it = faults_.find({kAllHosts, path});
    return it == faults_.end() ? FaultSet{} : it->second;
}

// The answer of an API path: the scripted one, else the service's default.
std::string PeerCloud::api_answer(int host, const std::string& path, const std::string& query) {
    std::lock_guard<std::mutex> lk(lock_);
    if (const Scripted* s = scripted(host, path, query)) return json_answer(s->state, s->members);
    if (path == "/CheckLogin.svc/CheckDriverLogin")
        return json_answer(4, {{"Devicecod", query_value(query, "Devicecod")}, {"Message", ""}});
    if (path == "/AddSongVersion.svc/AddSongNewVersion")
        return json_answer(1, {{"SFName", "kvod"}, {"MaxVersion", "ZQ-F47.122"}, {"SFVersionNuber", "ZQ-F47.122"},
                               {"SFFNo", 1LL}, {"Message", ""}});
    if (path == "/SongFile.svc/SongFiles") {
        const std::string number = query_value(query, "SongCode");
        auto song = songs_.find(number);
        auto file = song == songs_.end() ? files_.end() : files_.find(song->second);
        // Covers both an unknown number and a song whose path has no body.
        if (file == files_.end()) return json_answer(1, {{"Message", "no such song"}});
        long long size = (long long)file->second->size;
        auto fault = faults_.find({kAllHosts, song->second});
        // Only the size stated here is changed, and only by a fault set for all hosts on the
        // song's own path: a file of 1000 bytes with an argument of 5 is announced as 1005 and
        // still sent whole.
        if (fault != faults_.end() && fault->second.fault == Fault::Filesize) size += fault->second.arg;
        return json_answer(2, {{"Url", base_url(host) + song->second + "?Key=" + number},
                               {"Filesize", std::to_string(size)},
                               {"Key", number},
                               {"SongCode", number},
                               {"Message", ""}});
    }
    return json_answer(1, {{"Message", ""}});
}

int PeerCloud::respond(MHD_Connection* c, int host, const std::string& method, const std::string& uri) {
    const std::string line = "h" + std::to_string(host) + " " + method + " " + uri;
    const size_t q = uri.find('?');
    const std::string path = uri.substr(0, q);
    const std::string query = q == std::string::npos ? "" : uri.substr(q + 1);
    FaultSet fault = fault_of(host, path);
    std::function<void(const std::string&)> log;
    {
        // A stall holds until the first release after the request is seen: a test that waits for
        // the request and then releases must never find its release taken for an earlier one.
        std::lock_guard<std::mutex> lk(lock_);
        requests_.push_back(line);
        fault.generation = release_generation_;
        log = log_;
    }
    // Called on a copy and without lock_, so the callback may itself use this object, for instance
    // call requests.
    if (log) log(line);

    std::shared_ptr<const Body> body;
    {
        std::lock_guard<std::mutex> lk(lock_);
        auto it = files_.find(path);
        // Sharing the body lets the reply go on after lock_ is dropped.
        if (it != files_.end()) body = it->second;
    }
    const bool api = path.find(".svc/") != std::string::npos;
    // A body served at an API path comes first and is sent without a look at the signature or the
    // scripted answers.
    if (!body && api) {
        if (!signed_right(query)) return send(c, 403, bytes_body("bad signature"), FaultSet{});
        body = bytes_body(api_answer(host, path, query));
    } else if (!body && std::find(std::begin(kEchoPaths), std::end(kEchoPaths), path) != std::end(kEchoPaths)) {
        body = bytes_body("127.0.0.1\n");
    }
    // Unknown paths, like bad signatures above, return before the switch, so a fault shows only on
    // a path that would otherwise be answered.
    if (!body) return send(c, 404, bytes_body(error_page(404)), FaultSet{});
    switch (fault.fault) {
        case Fault::NotFound: return send(c, 404, bytes_body(error_page(404)), FaultSet{});
        case Fault::ServerError: return send(c, 500, bytes_body(error_page(500)), FaultSet{});
        case Fault::Empty: return send(c, 200, bytes_body(""), FaultSet{});
        // The reply announces the halved length, so it is complete as HTTP and only the JSON is
        // cut: 40 bytes become 20.
        case Fault::BadJson: return send(c, 200, bytes_body(body->bytes.substr(0, body->bytes.size() / 2)), FaultSet{}, true);
        case Fault::Long: {
            // Members first, so that the cut at 1023 bytes falls inside the padding.
            std::string padded = body->bytes;
            // Going in before the closing brace keeps the JSON valid; the text grows by 1513
            // bytes, so an answer of 40 becomes 1553.
            if (!padded.empty() && padded.back() == '}')
                padded.insert(padded.size() - 1, ",\"Padding\":\"" + std::string(1500, 'x') + "\"");
            return send(c, 200, bytes_body(padded), FaultSet{}, true);
        }
        // Slow, stall and truncation take effect while the body is read, so they travel on with
        // the fault. A file size fault has already done its work in api_answer, and its body goes
        // out in full.
        default: return send(c, 200, body, fault, api);
    }
}

int PeerCloud::send(MHD_Connection* c, int status, std::shared_ptr<const Body> body, FaultSet fault, bool json) {
    MHD_Response* response = nullptr;
    if (!body->host_file.empty() && fault.fault == Fault::None) {
        // A whole file at full rate, straight from the file.
        const int fd = open(body->host_file.c_str(), O_RDONLY | O_CLOEXEC);
        // MHD takes over the descriptor and closes it with the response.
        if (fd >= 0) response = MHD_create_response_from_fd64(body->size, fd);
    } else {
        auto* s = new Stream{this, body};
        if (!body->host_file.empty()) s->fd = open(body->host_file.c_str(), O_RDONLY | O_CLOEXEC);
        s->fault = fault.fault;
        s->fault_arg = fault.arg;
        // Only the end moves, while the response still announces the full size, so the client sees
        // the connection break early: 300 of 1000 announced bytes for an argument of 300.
        s->end = fault.fault == Fault::Truncated ? std::min<uint64_t>(body->size, (uint64_t)fault.arg) : body->size;
        s->generation = fault.generation;
        response = MHD_create_response_from_callback(body->size, 64 * 1024, &PeerCloudGlue::read_body, s,
                                                     &PeerCloudGlue::free_stream);
        // Without a response MHD never took the stream over, so it has to be freed here.
        if (response == nullptr) PeerCloudGlue::free_stream(s);
    }
    if (response == nullptr) return 0;
    if (json) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
    const MHD_Result queued = MHD_queue_response(c, (unsigned)status, response);
    // Gives up this function's reference only; a queued response lives on until MHD has finished
    // with it.
    MHD_destroy_response(response);
    return queued == MHD_YES;
}
