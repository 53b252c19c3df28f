#pragma once
// Where the terminal's input bytes come from: the terminal itself, or, in
// a test, bytes given in pieces.

#include <deque>
#include <string>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The bytes that have arrived, without waiting; empty when none have.
  virtual std::string ReadAvailable() = 0;
  // True once no more bytes will come (end of file, a hang-up).
  virtual bool Ended() const = 0;
};

// Standard input.
class TerminalByteSource final : public ByteSource {
 public:
  std::string ReadAvailable() override;
  bool Ended() const override { return ended_; }

 private:
  bool ended_ = false;
};

// Each piece as one read, in order; ended when they are used up.
class PiecesByteSource final : public ByteSource {
 public:
  explicit PiecesByteSource(std::deque<std::string> pieces) : pieces_(std::move(pieces)) {}
  std::string ReadAvailable() override;
  bool Ended() const override { return pieces_.empty(); }

 private:
  std::deque<std::string> pieces_;
};
