// quorvexdecode --image as a bookkeeper runs it: pictures drawn by quorvexqr and qrencode,
// changed by ImageMagick as scanning, printing and photographing change them, give exactly
// what the text path gives for the same quorvex text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qrtool/codec/base32hex.h"
#include "qrtool/codec/compression.h"
#include "tests/qrtool/codec/test_documents.h"
#include "tests/qrtool/scan/picture_tools.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kDecode = bin_path("quorvexdecode");

ChildResult decode_picture(const std::string& path) { return run_child(kDecode, {"--image", path}); }

// The text path's answer: what every picture of the text must give.
ChildResult decode_text(const std::string& text) { return run_child(kDecode, {}, text + "\n"); }

void expect_same_run(const ChildResult& picture, const ChildResult& text) {
  EXPECT_EQ(picture.exit_status, text.exit_status) << picture.err;
  EXPECT_EQ(picture.out, text.out);
  EXPECT_EQ(picture.err, text.err);
}

// What scanning, printing and photographing do to a picture, made by ImageMagick: "IN" stands
// for the drawn picture, the variant's file name follows the arguments.
struct Variant {
  const char* name;
  const char* extension;
  std::vector<std::string> args;
};
const Variant kVariants[] = {
    {"drawn", "png", {"IN"}},
    {"half", "png", {"IN", "-resize", "50%"}},
    {"double", "png", {"IN", "-resize", "200%"}},
    {"turned", "png", {"IN", "-rotate", "90"}},
    {"jpeg75", "jpg", {"IN", "-quality", "75"}},
    // A4 at 150 dpi is 1240 x 1754 pixels; the code sits off the corner, as on an invoice.
    {"a4", "png", {"-size", "1240x1754", "xc:white", "IN", "-geometry", "+173+411", "-composite", "-units",
                   "PixelsPerInch", "-density", "150"}},
};

std::string make_variant(const Variant& variant, const std::string& drawn, const std::string& out) {
  std::vector<std::string> args;
  for (const std::string& arg : variant.args) args.push_back(arg == "IN" ? drawn : arg);
  args.push_back(out);
  return convert(args) ? out : "";
}

// A page of pictures, each at its offset, on white.
struct Placed {
  std::string picture;
  int x, y;
};
bool make_page(const std::vector<Placed>& pictures, const std::string& out) {
  std::vector<std::string> args = {"-size", "1240x1754", "xc:white"};
  for (const Placed& p : pictures) {
    args.insert(args.end(), {p.picture, "-geometry", "+" + std::to_string(p.x) + "+" + std::to_string(p.y), "-composite"});
  }
  args.push_back(out);
  return convert(args);
}

std::string sample(const char* name) { return read_file_bytes(std::string(ZARN_SOURCE_DIR "/samples/") + name); }

}  // namespace

TEST(DecodeImage, CorpusAndSamplesThroughPictures) {
  TempDir dir;
  const std::string artifacts = ZARN_TEST_ARTIFACTS "/quorvexdecode";
  std::filesystem::create_directories(artifacts);
  for (const std::string& path : corpus_paths()) {
    const std::string xml = read_file_bytes(path);
    const ChildResult expected = decode_text(encoded_xml(xml));
    ASSERT_EQ(expected.exit_status, 0) << path << ": " << expected.err;
    const std::string framed = dir.file("framed.png");
    const std::string plain = dir.file("plain.png");
    ASSERT_TRUE(draw_framed(xml, framed));
    ASSERT_TRUE(draw_plain(xml, plain));
    // One document's pictures stay for a look at what the variants do.
    const bool kept = path.ends_with("/samples/invoice.xml");
    for (const auto& [drawing, drawn] : {std::pair{"framed", framed}, std::pair{"plain", plain}}) {
      for (const Variant& variant : kVariants) {
        SCOPED_TRACE(path + " " + drawing + " " + variant.name);
        const std::string name = std::string(drawing) + "-" + variant.name + "." + variant.extension;
        const std::string picture = make_variant(variant, drawn, (kept ? artifacts + "/" : dir.path() + "/") + name);
        ASSERT_FALSE(picture.empty());
        expect_same_run(decode_picture(picture), expected);
      }
    }
  }
}

TEST(DecodeImage, QuorvexTextsOfPicturesMeetTheTextPathsChecks) {
  // A frame whose checksum does not match its fields, as a damaged print would carry.
  const std::string good = encoded_xml(sample("pay.xml"));
  unsigned char* frame = nullptr;
  size_t count = 0;
  ASSERT_EQ(base32hex_decode(good.data(), good.size(), &frame, &count), 0);
  unsigned char* payload = nullptr;
  size_t payload_length = 0;
  ASSERT_EQ(decompress_payload(frame + 2, count - 2, &payload, &payload_length), 0);
  payload[0] ^= 1;
  std::vector<unsigned char> damaged(frame, frame + 2);
  damaged.resize(2 + frame_bound(payload_length));
  size_t tail = damaged.size() - 2;
  ASSERT_EQ(compress_payload(payload, payload_length, damaged.data() + 2, &tail), 0);
  std::free(payload);
  std::free(frame);
  char* text = nullptr;
  size_t length = 0;
  ASSERT_EQ(base32hex_encode(damaged.data(), 2 + tail, &text, &length), 0);
  const std::string bad_checksum(text, length);
  std::free(text);

  const struct {
    std::string text;
    int exit_status;
  } cases[] = {
      {bad_checksum, 2},
      {good + "\n", 0},  // the line feed of a piped text, encoded into the code
      {"00000", 3},      // a pay header, then no stream
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string picture = dir.file("code.png");
    ASSERT_TRUE(draw_text(c.text, picture));
    const ChildResult run = decode_picture(picture);
    EXPECT_EQ(run.exit_status, c.exit_status);
    expect_same_run(run, decode_text(c.text));
  }
}

TEST(DecodeImage, SeveralCodesOnOnePage) {
  TempDir dir;
  const std::string pay = dir.file("pay.png"), invoice = dir.file("invoice.png");
  const std::string note = dir.file("note.png"), link = dir.file("link.png");
  ASSERT_TRUE(draw_plain(sample("pay.xml"), pay));
  ASSERT_TRUE(draw_plain(sample("invoice.xml"), invoice));
  ASSERT_TRUE(qrencode_png("Faktúra 2026/0117, ďakujeme za platbu", note));
  ASSERT_TRUE(qrencode_png("https://example.sk/faktura/117", link));
  const ChildResult pay_xml = decode_text(encoded_xml(sample("pay.xml")));
  const ChildResult invoice_xml = decode_text(encoded_xml(sample("invoice.xml")));
  // qrencode's quiet zone is four modules of six pixels, quorvexqr's four of 300 / (n + 8).
  struct Note {
    int x, y;  // where the symbol begins on the page
    const char* says;
  };
  const char* const kText = "that is not a quorvex text.";
  const char* const kOther = "with another quorvex text; only the first one is read.";
  const struct {
    const char* name;
    std::vector<Placed> pictures;
    int exit_status;
    std::string out;
    std::vector<Note> notes;
    std::string error;
  } cases[] = {
      {"text above quorvex", {{note, 100, 100}, {pay, 600, 900}}, 0, pay_xml.out, {{124, 124, kText}}, ""},
      {"two quorvex", {{pay, 700, 1200}, {invoice, 100, 150}}, 0, invoice_xml.out, {{716, 1216, kOther}}, ""},
      {"two texts", {{link, 150, 900}, {note, 800, 200}}, 13, "", {{824, 224, kText}, {174, 924, kText}},
       "ERROR_NOT_QUORVEX: None of the QR codes holds a quorvex text.  \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string page = dir.file("page.png");
    ASSERT_TRUE(make_page(c.pictures, page));
    const ChildResult run = decode_picture(page);
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    EXPECT_EQ(run.out, c.out);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = run.err.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(run.err.substr(start, end - start + 1));
    }
    ASSERT_EQ(lines.size(), c.notes.size() + (c.error.empty() ? 0 : 1)) << run.err;
    for (size_t i = 0; i < c.notes.size(); ++i) {
      int x = -1, y = -1, says = 0;
      ASSERT_EQ(std::sscanf(lines[i].c_str(), "Also found a QR code at %d,%d %n", &x, &y, &says), 2) << lines[i];
      EXPECT_EQ(lines[i].substr(says), std::string(c.notes[i].says) + "\n");
      // ZXing gives the corners of the symbol to within a module.
      EXPECT_NEAR(x, c.notes[i].x, 6) << lines[i];
      EXPECT_NEAR(y, c.notes[i].y, 6) << lines[i];
    }
    if (!c.error.empty()) {
      EXPECT_EQ(lines.back(), c.error);
    }
  }
}

TEST(DecodeImage, PicturesWithoutAQuorvexCode) {
  TempDir dir;
  const std::string rose = dir.file("rose.png"), logo = dir.file("logo.jpg"), page = dir.file("page.png");
  const std::string link = dir.file("link.png"), word = dir.file("word.png");
  ASSERT_TRUE(convert({"rose:", rose}));  // ImageMagick's own sample pictures
  ASSERT_TRUE(convert({"logo:", logo}));
  ASSERT_TRUE(convert({"-size", "1240x1754", "xc:white", page}));
  ASSERT_TRUE(qrencode_png("https://example.sk/faktura/117", link));
  // Upper-case letters and digits are base32hex, but this header names no known kind.
  ASSERT_TRUE(qrencode_png("HELLO", word));
  const char* const kNoCode = "ERROR_NO_QR_CODE: No QR code found in the picture.  \n";
  const char* const kNotQuorvex = "ERROR_NOT_QUORVEX: The QR code does not hold a quorvex text.  \n";
  const struct {
    std::string picture;
    int exit_status;
    const char* err;
  } cases[] = {
      {rose, 12, kNoCode}, {logo, 12, kNoCode}, {page, 12, kNoCode}, {link, 13, kNotQuorvex}, {word, 13, kNotQuorvex},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const ChildResult run = decode_picture(c.picture);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(DecodeImage, FilesThatCannotBeRead) {
  TempDir dir;
  const std::string png = dir.file("code.png"), jpeg = dir.file("code.jpg");
  ASSERT_TRUE(draw_plain(sample("pay.xml"), png));
  ASSERT_TRUE(convert({png, "-quality", "75", jpeg}));
  const std::string png_bytes = read_file_bytes(png), jpeg_bytes = read_file_bytes(jpeg);
  write_file_bytes(dir.file("cut.png"), png_bytes.substr(0, png_bytes.size() / 2));
  write_file_bytes(dir.file("cut.jpg"), jpeg_bytes.substr(0, jpeg_bytes.size() / 2));
  write_file_bytes(dir.file("head.jpg"), jpeg_bytes.substr(0, 3));
  std::string bad_crc = png_bytes;
  bad_crc[bad_crc.find("IDAT") + 6] ^= 0x55;  // image data that no longer matches its CRC
  write_file_bytes(dir.file("crc.png"), bad_crc);
  write_file_bytes(dir.file("invoice.png"), sample("invoice.xml"));
  write_file_bytes(dir.file("empty.png"), "");
  // Opening a FIFO for reading waits for a writer that never comes.
  ASSERT_EQ(mkfifo(dir.file("fifo.png").c_str(), 0600), 0);
  const std::string kOpen = "ERROR_PICTURE_FILE: Cannot open picture file.  \n";
  const std::string kFormat = "ERROR_PICTURE_FILE: Picture file is neither PNG nor JPEG.  \n";
  const struct {
    std::string file;
    std::string err;
  } cases[] = {
      {dir.file("missing.png"), kOpen},
      {dir.path(), kOpen},
      {dir.file("fifo.png"), kOpen},
      {"/dev/stdin", kOpen},  // standard input is not read, not even by this name
      {dir.file("cut.png"), "ERROR_PICTURE_FILE: Cannot read PNG picture.  \n"},
      {dir.file("crc.png"), "ERROR_PICTURE_FILE: Cannot read PNG picture.  \n"},
      {dir.file("cut.jpg"), "ERROR_PICTURE_FILE: Cannot read JPEG picture.  \n"},
      {dir.file("head.jpg"), "ERROR_PICTURE_FILE: Cannot read JPEG picture.  \n"},
      {dir.file("invoice.png"), kFormat},
      {dir.file("empty.png"), kFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const ChildResult run = decode_picture(c.file);
    EXPECT_EQ(run.exit_status, 14);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(DecodeImage, TheOptionAndStandardInput) {
  TempDir dir;
  const std::string png = dir.file("pay.png");
  ASSERT_TRUE(draw_plain(sample("pay.xml"), png));
  const ChildResult pay_xml = decode_text(encoded_xml(sample("pay.xml")));

  // With a picture, standard input is left alone, however much stands there.
  const std::string other(1 << 20, '0');
  const ChildResult spaced = run_child(kDecode, {"--image", png}, other);
  expect_same_run(spaced, pay_xml);
  EXPECT_LT(spaced.input_written, other.size());
  expect_same_run(run_child(kDecode, {"--image=" + png}), pay_xml);

  for (const std::vector<std::string>& args : {std::vector<std::string>{"--image"}, {"--image="}}) {
    const ChildResult run = run_child(kDecode, args, encoded_xml(sample("pay.xml")));
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(run.err, "ERROR_ILLEGAL_ARGUMENT: Illegal value for:  --image\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_NE(run_child(kDecode, {"--help"}).out.find("--image"), std::string::npos);
}

TEST(DecodeImage, PictureReadersAreLinkedIntoTheDecoderOnly) {
  // quorvexqr starts once per document: it must not load the picture libraries.
  const auto needed = [](const std::string& program) {
    const ChildResult run = run_child("/usr/bin/objdump", {"-p", program});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    std::string libraries;
    for (size_t at = run.out.find("NEEDED"); at != std::string::npos; at = run.out.find("NEEDED", at + 1)) {
      libraries += run.out.substr(at, run.out.find('\n', at) - at) + "\n";
    }
    return libraries;
  };
  const std::string encoder = needed(bin_path("quorvexqr")), decoder = needed(bin_path("quorvexdecode"));
  for (const char* library : {"libZXing", "libjpeg"}) {
    EXPECT_EQ(encoder.find(library), std::string::npos) << encoder;
    EXPECT_NE(decoder.find(library), std::string::npos) << decoder;
  }
}
