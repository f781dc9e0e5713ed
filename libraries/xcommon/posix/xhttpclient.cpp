/*
 * Both requests first check the URL, then set up libcurl once per process, set the options for
 * their own kind of body and leave the rest to Perform. Perform runs the transfer and turns
 * libcurl's code and the HTTP status into an outcome and a readable error. A download goes through
 * a temporary file that takes the destination's name only after the data has been flushed and
 * closed without error.
 */
#include "xhttpclient.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libcurl's global set-up has to be done before the first handle is made; call_once makes threads
// that arrive together wait for it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool URLParsesImpl(std::string const& url) {
  CURLU* handle = curl_url();
  if (handle == nullptr) return false;
  CURLUcode rc = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0);
  char* scheme = nullptr;
  // The scheme is read only if the URL was accepted; otherwise the pointer stays null, which
  // curl_free accepts.
  bool ok = rc == CURLUE_OK && curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            (strcmp(scheme, "http") == 0 || strcmp(scheme, "https") == 0);
  curl_free(scheme);
  curl_url_cleanup(handle);
  return ok;
}

// libcurl compares the returned byte count with what it handed over and ends the transfer with a
// write error when they differ, as on a full disk.
size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

size_t WriteToString(char* data, size_t size, size_t count, void* text) {
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

// Sets what both requests share and runs the transfer.
XHttpResult Perform(CURL* curl, std::string const& url, std::string const& agent, unsigned long timeoutMs) {
  // Starts empty, so that an error without a detailed text can be told apart and gets libcurl's
  // general message instead.
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // The URL check sees only the first address, so redirects need a limit of their own.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // With 0 neither option is set and libcurl's own defaults stay in force.
  if (timeoutMs != 0) {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
  }

  XHttpResult result;
  CURLcode rc = curl_easy_perform(curl);
  // Read even after a failed transfer: a 200 answer that breaks off reports status 200 together
  // with the failed outcome.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  if (rc != CURLE_OK) {
    result.error = errorText[0] != 0 ? errorText : curl_easy_strerror(rc);
  } else if (result.status < 200 || result.status > 299) {
    result.error = "HTTP status " + std::to_string(result.status);
  } else {
    result.outcome = kXHttpDone;
  }
  return result;
}

}  // namespace

bool XHttpURLParses(std::string const& url) { return URLParsesImpl(url); }

XHttpResult XHttpGetToFile(std::string const& url, std::string const& destination, std::string const& agent,
                           unsigned long timeoutMs) {
  XHttpResult result;
  if (!XHttpURLParses(url)) {
    result.outcome = kXHttpBadURL;
    result.error = "Bad URL";
    return result;
  }
  GlobalInit();

  // The temporary file lies in the destination's folder so that the final
  // rename replaces the destination in one step.
  size_t slash = destination.rfind('/');
  // For "dir/cat.xml" the folder is "dir/" and the temporary name starts with "dir/.cat.xml.";
  // without a slash the file lies in the current directory.
  std::string folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  std::string tempPath = folder + "." + name + ".XXXXXX";
  // mkstemp writes the chosen name back into tempPath, which the later rename and unlink rely on.
  int fd = mkstemp(&tempPath[0]);
  if (fd < 0) {
    result.error = std::string("Can't create temporary file: ") + strerror(errno);
    return result;
  }
  struct stat existing;
  // mkstemp creates the file for its owner only, so the permission bits of an existing destination
  // are copied to keep them across the rename.
  if (stat(destination.c_str(), &existing) == 0) fchmod(fd, existing.st_mode & 07777);
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    // The stream did not take over the descriptor, so it is closed here; further down fclose
    // closes both.
    close(fd);
    unlink(tempPath.c_str());
    result.error = std::string("Can't create temporary file: ") + strerror(errno);
    return result;
  }

  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    fclose(file);
    unlink(tempPath.c_str());
    result.error = "Can't start the HTTP client";
    return result;
  }
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
  // An error page is received like any other body; Perform then judges the status.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 0L);
  result = Perform(curl, url, agent, timeoutMs);
  curl_easy_cleanup(curl);

  // Data must leave the stream's buffer before fsync can bring it to disk, and both come before
  // the rename, so the destination's name is not given to unfinished data.
  bool written = fflush(file) == 0 && fsync(fileno(file)) == 0;
  // fclose stands first so that it runs even when flushing has failed.
  written = fclose(file) == 0 && written;
  // Only a finished transfer is turned into a write failure; an earlier error keeps its own
  // message.
  if (result.outcome == kXHttpDone && !written) {
    result.outcome = kXHttpFailed;
    result.error = std::string("Can't write the downloaded file: ") + strerror(errno);
  }
  if (result.outcome == kXHttpDone && rename(tempPath.c_str(), destination.c_str()) != 0) {
    result.outcome = kXHttpFailed;
    result.error = std::string("Can't replace the destination: ") + strerror(errno);
  }
  if (result.outcome != kXHttpDone) unlink(tempPath.c_str());
  return result;
}

XHttpResult XHttpPostBody(std::string const& url, std::string const& body, std::string const& agent,
                          unsigned long timeoutMs, std::string& response) {
  XHttpResult result;
  // Cleared before the URL check, so a refused URL leaves no old text. After a failed transfer it
  // can still hold an error page or part of a body.
  response.clear();
  if (!XHttpURLParses(url)) {
    result.outcome = kXHttpBadURL;
    result.error = "Bad URL";
    return result;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = "Can't start the HTTP client";
    return result;
  }
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // libcurl keeps only the pointer, so the body must stay unchanged until the transfer ends. The
  // explicit size lets it contain null bytes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToString);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
  result = Perform(curl, url, agent, timeoutMs);
  curl_easy_cleanup(curl);
  return result;
}
