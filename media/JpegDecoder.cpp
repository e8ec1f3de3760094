#include "JpegDecoder.h"

#include "DecodeStop.h"
#include "DecoderInput.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs it first
#include <jpeglib.h>

namespace {

// How the decoded rows reach the picture's pixels.
enum class Output {
    Direct,   // libjpeg writes 32-bit colour (or grey) straight into the picture's rows
    FromCmyk, // CMYK rows, converted as Adobe's inverted CMYK, as Qt's reader does
    FromRgb,  // three samples of a colour space libjpeg does not know, taken as RGB
};

} // namespace

// libjpeg's state for one file, and what the callbacks below need of it.
struct JpegDecoderState
{
    JpegDecoderState(int fd, const DecodeStop* stop, qint64 memoryLimit)
        : input(fd, stop)
        , stop(stop)
        , memoryLimit(memoryLimit)
    {
    }

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    bool failed = false;
    bool multipleScans = false;
    bool grey = false;
    Output output = Output::Direct;
    DecoderInput input;
    const DecodeStop* stop;
    qint64 memoryLimit;
};

namespace {

JpegDecoderState* StateOf(j_common_ptr info)
{
    return static_cast<JpegDecoderState*>(info->client_data);
}

// Runs libjpeg's steps with its errors caught: an error jumps back here and the decode has failed
// for good. Nothing between here and libjpeg may need a destructor: the jump skips them all.
template <typename Steps>
bool Guarded(JpegDecoderState& s, Steps&& steps)
{
    if (s.failed)
        return false;
    if (setjmp(s.jump)) {
        s.failed = true;
        return false;
    }
    steps();
    return true;
}

[[noreturn]] void Fail(j_common_ptr info)
{
    std::longjmp(StateOf(info)->jump, 1);
}

// Warnings (corrupt data that libjpeg decodes around, as Qt's reader does) are not printed.
void NoMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    const DecoderInput::Block block = StateOf(reinterpret_cast<j_common_ptr>(info))->input.Next();
    // The file was checked to be whole: if it ends now, it has changed since, and what libjpeg
    // would make of the rest (grey) is no picture. Nor is a decode that nobody waits for.
    if (block.count == 0)
        Fail(reinterpret_cast<j_common_ptr>(info));
    info->src->next_input_byte = block.bytes;
    info->src->bytes_in_buffer = size_t(block.count);
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    if (size_t(count) <= source->bytes_in_buffer) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= size_t(count);
        return;
    }
    StateOf(reinterpret_cast<j_common_ptr>(info))->input.Skip(count - qint64(source->bytes_in_buffer));
    source->bytes_in_buffer = 0;
}

void TermSource(j_decompress_ptr) {}

// libjpeg calls it for every row of coefficients that a scan decodes and every row it puts out.
void Progress(j_common_ptr info)
{
    const JpegDecoderState* s = StateOf(info);
    if (DecodeStop::Stopped(s->stop) || s->info.input_scan_number > JpegDecoder::MaxScans)
        Fail(info);
}

} // namespace

JpegDecoder::JpegDecoder(int fd, const DecodeStop* stop, qint64 memoryLimit)
    : d_(std::make_unique<JpegDecoderState>(fd, stop, memoryLimit))
{
    JpegDecoderState& s = *d_;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = Fail;
    s.errors.output_message = NoMessage;
    s.info.client_data = &s;
    Guarded(s, [&s] { jpeg_create_decompress(&s.info); });
    s.source.init_source = InitSource;
    s.source.fill_input_buffer = FillInput;
    s.source.skip_input_data = SkipInput;
    s.source.resync_to_restart = jpeg_resync_to_restart;
    s.source.term_source = TermSource;
    s.info.src = &s.source;
    s.progress.progress_monitor = Progress;
    s.info.progress = &s.progress;
}

JpegDecoder::~JpegDecoder()
{
    jpeg_destroy_decompress(&d_->info);
}

bool JpegDecoder::ReadHeader()
{
    JpegDecoderState& s = *d_;
    if (!Guarded(s, [&s] {
            jpeg_read_header(&s.info, TRUE);
            s.multipleScans = jpeg_has_multiple_scans(&s.info);
        }))
        return false;
    switch (s.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        s.grey = true;
        return true;
    case JCS_CMYK:
    case JCS_YCCK:
        s.info.out_color_space = JCS_CMYK;
        s.output = Output::FromCmyk;
        return true;
    case JCS_YCbCr:
    case JCS_RGB:
        // The byte order of RGB32 in memory.
        s.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        return true;
    default:
        s.grey = s.info.num_components == 1;
        if (s.info.num_components == 3)
            s.output = Output::FromRgb;
        return s.grey || s.output == Output::FromRgb;
    }
}

QSize JpegDecoder::StoredSize() const
{
    return QSize(int(d_->info.image_width), int(d_->info.image_height));
}

bool JpegDecoder::SetEighths(int eighths)
{
    JpegDecoderState& s = *d_;
    s.info.scale_num = unsigned(eighths);
    s.info.scale_denom = 8;
    return Guarded(s, [&s] { jpeg_calc_output_dimensions(&s.info); });
}

QSize JpegDecoder::DecodedSize() const
{
    return QSize(int(d_->info.output_width), int(d_->info.output_height));
}

QImage::Format JpegDecoder::DecodedFormat() const
{
    return d_->grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

qint64 JpegDecoder::Bytes() const
{
    const JpegDecoderState& s = *d_;
    qint64 bytes = qint64(s.info.output_width) * s.info.output_height * (s.grey ? 1 : 4);
    if (!s.multipleScans)
        return bytes;
    // libjpeg keeps every component's blocks, rounded up to whole sampling units.
    for (int c = 0; c < s.info.num_components; ++c) {
        const jpeg_component_info& component = s.info.comp_info[c];
        const auto roundUp = [](qint64 value, qint64 unit) { return (value + unit - 1) / unit * unit; };
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor)
                 * roundUp(component.height_in_blocks, component.v_samp_factor) * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

QImage JpegDecoder::Read()
{
    JpegDecoderState& s = *d_;
    if (s.failed)
        return QImage();
    QImage image(DecodedSize(), DecodedFormat());
    if (image.isNull())
        return QImage();
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const qint64 pixelBytes = image.sizeInBytes();
    const bool read = Guarded(s, [&s, bits, bytesPerLine, pixelBytes] {
        // libjpeg's own memory, above all a progressive file's coefficients, within what the
        // pixels leave of the limit: beyond it libjpeg fails at once rather than allocate.
        s.info.mem->max_memory_to_use = long(std::max<qint64>(1, s.memoryLimit - pixelBytes));
        JSAMPARRAY row = nullptr;
        if (s.output != Output::Direct)
            row = (*s.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.info), JPOOL_IMAGE,
                                              s.info.output_width * JDIMENSION(s.info.output_components), 1);
        jpeg_start_decompress(&s.info);
        while (s.info.output_scanline < s.info.output_height) {
            auto* line = bits + qsizetype(s.info.output_scanline) * bytesPerLine;
            JSAMPROW target = row ? row[0] : line;
            if (jpeg_read_scanlines(&s.info, &target, 1) != 1)
                Fail(reinterpret_cast<j_common_ptr>(&s.info));
            if (!row)
                continue;
            auto* out = reinterpret_cast<QRgb*>(line);
            const JSAMPLE* in = row[0];
            for (JDIMENSION x = 0; x < s.info.output_width; ++x) {
                if (s.output == Output::FromCmyk) {
                    const int k = in[3];
                    out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
                    in += 4;
                } else {
                    out[x] = qRgb(in[0], in[1], in[2]);
                    in += 3;
                }
            }
        }
    });
    // Frees the coefficients and every buffer of this picture at once.
    jpeg_abort_decompress(&s.info);
    return read ? image : QImage();
}
