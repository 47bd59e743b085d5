// The preference store: text and integer values by key. Writes are visible to reads at
// once and reach storage at Flush(). The process has one current store (Preferences), an
// in-memory one until the program installs the SQLite store.
//
// Transactions group flushes: while one is open, Flush() only notes that the writes are to
// be made durable, and the outermost transaction's end makes them durable in one commit.
// One player action opens one (PreferenceTransaction) around everything it writes, so a kill
// finds either none of the action's records or all of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every write so far durable; returns false (and logs) when storage failed. Inside a
  // transaction the flush is held for the outermost transaction's end, and this returns true.
  bool Flush();

  // ---- transactions -------------------------------------------------------------------------
  // Opens a transaction; nested ones join the outermost.
  void BeginTransaction() { ++depth_; }
  // Closes one. When it was the outermost and a flush was held, commits (commit = true) or
  // leaves the writes pending for the next flush (commit = false, a transaction abandoned
  // by an exception). Returns false when the commit failed.
  bool EndTransaction(bool commit = true);
  bool InTransaction() const { return depth_ > 0; }

 protected:
  // Makes every write so far durable in one commit; false (and a log line) when it failed,
  // with the writes kept for the next commit.
  virtual bool Commit() = 0;

 private:
  int depth_ = 0;
  bool held_ = false;  // a Flush() came inside the open transaction
};

// The process's current store. Every call writes the records a DeferredRecords scope holds
// back first, so that nothing reads, overwrites or deletes a value before it is written.
class Preferences {
 public:
  static PreferenceStore& Store();
  // Installs a store (null: a fresh in-memory store); returns the previous one. Not while a
  // transaction is open on the current store.
  static std::unique_ptr<PreferenceStore> Install(std::unique_ptr<PreferenceStore> store);

  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Current().GetString(key, fallback);
  }
  static int GetInt(std::string_view key, int fallback = 0) { return Current().GetInt(key, fallback); }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static bool Flush() { return Current().Flush(); }

 private:
  // The store, with the held-back records written.
  static PreferenceStore& Current();
};

}  // namespace engine
