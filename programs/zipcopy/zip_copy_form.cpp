#include "programs/zipcopy/zip_copy_form.h"

#include <signal.h>

#include <chrono>

#include "platform/child_process.h"
#include "platform/cp949.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/pick_channel.h"
#include "ui/screen.h"

namespace zarizezipcopy {

namespace {

constexpr const char* kTitle = "우편번호 찾기";
// Zireziv's exit code when it refused the launch token.
constexpr int kTokenRefused = 100;
// How often picks are looked for, and how often, with no window left, the clipboard is.
constexpr int kPickInterval = 100;
constexpr int kServeInterval = 500;

std::string OneLine(std::string_view cp949) {
  std::string text = platform::FromCp949(cp949);
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ClipboardText(std::string_view pickBlock) {
  const platform::PickTexts texts = platform::SplitPickBlock(pickBlock);
  const std::string postcode = OneLine(texts.Postcode);
  const std::string address = OneLine(texts.Address);
  return postcode.empty() || address.empty() ? postcode + address : postcode + " " + address;
}

TFZipCopy::TFZipCopy(ui::Screen& screen, ui::TClipboard& clipboard, std::string programFolder,
                     std::string endpoint)
    : ui::TForm("TFZipCopy"),
      FScreen(screen),
      FClipboard(clipboard),
      FProgramFolder(std::move(programFolder)),
      FEndpoint(std::move(endpoint)) {
  SetCaption(kTitle);
  BorderStyle = ui::TBorderStyle::Dialog;
  // Under Zireziv's window, which stands at (574, 78) and is 385 high.
  Position = ui::TPosition::Designed;
  Left = 574;
  Top = 500;
  ClientWidth = 346;
  ClientHeight = 84;
  lblHint.SetCaption(
      "우편번호검색 창에서 고른 주소가 클립보드에 복사됩니다.\n"
      "붙여 넣을 곳에서 Ctrl+V를 누르세요.");
  lblCopied.SetCaption("아직 복사한 주소가 없습니다.");
  tmPoll.SetInterval(kPickInterval);
  tmPoll.SetEnabled(false);
  tmPoll.OnTimer = [this] { tmPollTimer(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

TFZipCopy::~TFZipCopy() = default;

void TFZipCopy::FormCreate() {
  const std::string zireziv = platform::JoinPath(FProgramFolder, "Zireziv");
  if (!platform::FileExists(zireziv)) {
    FScreen.MessageBox(this, "Zireziv를 찾을 수 없습니다:\n" + zireziv, kTitle, ui::TMsgButtons::Ok,
                       ui::TMsgIcon::Error);
    End(1);
    return;
  }
  try {
    // Listening comes first, so that no pick made right away is lost.
    FReceiver = std::make_unique<platform::PickReceiver>(FEndpoint);
    FZireziv = std::make_unique<platform::ChildProcess>(
        zireziv, std::vector<std::string>{platform::ToCp949("(갑)")});
  } catch (const platform::Exception& e) {
    FReceiver.reset();
    FScreen.MessageBox(this, std::string("우편번호 찾기를 시작할 수 없습니다:\n") + e.what(),
                       kTitle, ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
    End(1);
    return;
  }
  tmPoll.SetEnabled(true);
}

void TFZipCopy::tmPollTimer() {
  if (FServing) {
    if (!FClipboard.Holds()) End(0);
    return;
  }
  while (FReceiver) {
    const std::optional<std::string> block = FReceiver->Receive(std::chrono::milliseconds(0));
    if (!block) break;
    Copy(*block);
  }
  if (!FZireziv) return;
  if (const std::optional<int> exitCode = FZireziv->ExitCode()) ZirezivEnded(*exitCode);
}

void TFZipCopy::Copy(const std::string& block) {
  const std::string text = ClipboardText(block);
  if (text.empty()) return;
  FClipboard.SetText(text);
  FCopied = true;
  lblCopied.SetCaption("복사했습니다: " + text);
}

void TFZipCopy::ZirezivEnded(int exitCode) {
  FZireziv.reset();
  // Nobody listens from now on: a pick from a Zireziv started elsewhere is not taken for ours.
  FReceiver.reset();
  if (exitCode == kTokenRefused) {
    FScreen.MessageBox(this,
                       "Zireziv가 실행 토큰을 받아들이지 않았습니다. 설치가 올바른지 확인하세요.",
                       kTitle, ui::TMsgButtons::Ok, ui::TMsgIcon::Error);
  }
  if (!FCopied || !FClipboard.Holds()) {
    End(0);
    return;
  }
  FClipboard.HandToManager();
  FServing = true;
  tmPoll.SetInterval(kServeInterval);
  Changed.Emit();
}

void TFZipCopy::FormCloseQuery(bool& canClose) {
  // Closing the window now would take the clipboard with it: the program ends the way it ends
  // after Zireziv, which is told to go.
  canClose = false;
  if (FZireziv) FZireziv->Signal(SIGTERM);
}

void TFZipCopy::End(int exitCode) {
  tmPoll.SetEnabled(false);
  FScreen.Terminate(exitCode);
}

}  // namespace zarizezipcopy
