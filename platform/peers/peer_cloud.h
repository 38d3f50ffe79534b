// The maker's cloud service for the machine on this host: three hosts on loopback (each on a
// port of its own) that speak the service's API, serve files at their URLs and answer the
// address-echo requests. Starting it writes the machine's "/etc/cloud_hosts" (plat_cloud_hosts.h)
// under the root: the three base URLs, then "/echo/1" and "/echo/2" on hosts 0 and 1 and
// "/ip/ip.php" on host 2.
//
// API paths (a GET with the query the machine signs; a wrong "&Signature=" is answered 403):
//   /CheckLogin.svc/CheckDriverLogin       MessageState 4 (logged in), Devicecod echoed
//   /AddSongVersion.svc/AddSongNewVersion  MessageState 1, MaxVersion "ZQ-F47.122", SFFNo 1
//   /SongFile.svc/SongFiles                MessageState 2 with Url, Filesize, Key and SongCode for
//                                          a song added with add_song, else 1
//   /MachineFeedback.svc/GetMachineFeedbacks, /InfoFeedBack.svc/GetInfoFeedBack   MessageState 1
//   /Upgradefile.svc/GetUpgradefile, /SongVersion.svc/SongVersions,
//   /Information.svc/GetInformations       MessageState 1 (nothing offered)
// answer() scripts any of them (all members and MessageState) for one host or all, and for
// requests with given query fields or every request.
// Faults per path make an answer or a file slow, stall, truncated, with a wrong Filesize, bad
// JSON, empty, over 1023 bytes, 404 or 500. Every request line is logged.
//
// Used by the tests, the benchmarks and tools/kvod-peer. All members may be called from any
// thread; the server threads run from start() to stop().
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

class PeerCloud {
public:
    static constexpr int kHosts = 3;
    static constexpr int kAllHosts = -1;

    // A JSON member: text or a number.
    using Value = std::variant<std::string, long long>;
    using Members = std::vector<std::pair<std::string, Value>>;

    enum class Fault {
        None,
        Slow,       // arg bytes a second
        Stall,      // after arg bytes, until release() (or stop)
        Truncated,  // the whole length announced, the connection closed after arg bytes
        Filesize,   // a song's file: SongFiles announces its size plus arg
        BadJson,    // the answer cut in the middle
        Empty,      // status 200, no body
        Long,       // the answer padded past 1023 bytes
        NotFound,   // 404 with a page
        ServerError,  // 500 with a page
    };

    explicit PeerCloud(std::string root_dir);
    ~PeerCloud();
    PeerCloud(const PeerCloud&) = delete;
    PeerCloud& operator=(const PeerCloud&) = delete;

    // Starts the three hosts and writes the cloud-hosts file: 0, or -1.
    int start();
    void stop();
    bool running() const { return daemons_[0] != nullptr; }
    std::string base_url(int host = 0) const;
    // The URL of a path on host 0.
    std::string url(const std::string& path) const { return base_url(0) + path; }

    // A song the service offers: served at "/songs/<number>.<ext>" from a host file or from bytes.
    void add_song(const std::string& number, const std::string& host_file);
    void add_song_bytes(const std::string& number, std::string bytes, const std::string& ext = "mpg");
    // Any file at a path (an echo path's reply text, a sheet, a package).
    void serve_file(const std::string& path, const std::string& host_file);
    void serve_bytes(const std::string& path, std::string bytes);
    // The answer of an API path: exactly these members and MessageState. A path with a query
    // ("/SongVersion.svc/SongVersions?Number=2") answers only requests whose query has those
    // fields alike; of the answers that fit a request, the one with the most fields is given.
    void answer(const std::string& path, long long message_state, Members members, int host = kAllHosts);
    void clear_answer(const std::string& path, int host = kAllHosts);
    void set_fault(const std::string& path, Fault fault, long long arg = 0, int host = kAllHosts);
    // Lets every stalled transfer go on.
    void release();

    // "h<host> <method> <URI as sent>" of every request, in order.
    std::vector<std::string> requests() const;
    bool wait_for_requests(size_t count, int timeout_ms) const;
    // Called (on a server thread) with each log line as it happens.
    void on_request(std::function<void(const std::string&)> log);

    // Parses a fault's name ("slow", "stall", "truncated", "filesize", "badjson", "empty", "long",
    // "404", "500", "none"); false when unknown.
    static bool fault_named(const std::string& name, Fault* fault);

    struct Body;  // what a reply sends (defined with the server)

private:
    friend struct PeerCloudGlue;  // the server's callbacks
    struct HostCls {
        PeerCloud* peer;
        int host;
    };
    struct Scripted {
        long long state;
        Members members;
    };
    struct FaultSet {
        Fault fault = Fault::None;
        long long arg = 0;
        uint64_t generation = 0;  // releases seen when the request was logged
    };

    // The reply to one request, queued on c: MHD's result.
    int respond(MHD_Connection* c, int host, const std::string& method, const std::string& uri);
    int send(MHD_Connection* c, int status, std::shared_ptr<const Body> body, FaultSet fault, bool json = false);
    std::string api_answer(int host, const std::string& path, const std::string& query);
    FaultSet fault_of(int host, const std::string& path) const;
    const Scripted* scripted(int host, const std::string& path, const std::string& query) const;
    // A stalled transfer waits here: false when the peer stops meanwhile.
    bool wait_release(uint64_t generation);
    // Sleeps ms unless the peer stops: false when it stops.
    bool pause_ms(int ms);

    std::string root_;
    MHD_Daemon* daemons_[kHosts] = {};
    int ports_[kHosts] = {};
    HostCls cls_[kHosts];

    mutable std::mutex lock_;  // guards everything below
    std::condition_variable wake_;
    bool stopping_ = false;
    uint64_t release_generation_ = 0;
    std::map<std::string, std::shared_ptr<const Body>> files_;
    std::map<std::string, std::string> songs_;  // number -> path
    std::map<std::pair<int, std::string>, Scripted> answers_;
    std::map<std::pair<int, std::string>, FaultSet> faults_;
    std::vector<std::string> requests_;
    std::function<void(const std::string&)> log_;
};
