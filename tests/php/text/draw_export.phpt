--TEST--
PDFDraw export: formats by name in any case, parameters, file bytes equal to filter bytes, files only complete, refusals
--INI--
velmora_host.test=1
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/render_support.inc';

$page = render_page(render_doc('0 g 0 0 5 10 re f 1 0 0 rg 5 0 5 10 re f', '', '0 0 10 10'));
$d = new_pdfdraw(72.0);
$dir = sys_get_temp_dir() . '/vlm-export-' . getmypid();
@mkdir($dir);
$path = "$dir/page";

// Each name, its file's first bytes and length; the file holds exactly
// what an output filter receives.
$params = render_params(array('Quality' => 50));
foreach (array('PNG', 'png', 'JPEG', 'jpg', 'TIFF', 'Tif', 'BMP', 'RAW', 'raw') as $format) {
    pdfdraw_export($d, $page, $path, $format);
    $file = file_get_contents($path);
    $stream = render_export($d, $page, $format);
    printf("%-4s %s %5d bytes, filter %s\n", $format, bin2hex(substr($file, 0, 4)), strlen($file),
        $file === $stream ? 'same' : 'DIFFERENT');
}
// The default format is PNG, with and without a format argument.
pdfdraw_export($d, $page, $path);
echo 'default: ', file_get_contents($path) === render_export($d, $page, 'PNG') ? 'PNG' : 'OTHER', "\n";
// Parameters: quality, gray, alpha; RAW's bytes per pixel follow them.
$jpeg85 = render_export($d, $page, 'JPEG');
echo 'quality 50 differs from 85: ', render_export($d, $page, 'JPEG', $params) !== $jpeg85 ? 'yes' : 'NO', "\n";
foreach (array(
    'none' => array(),
    'gray' => array('Gray' => true),
    'alpha' => array('Alpha' => true),
    'both' => array('Gray' => true, 'Alpha' => true),
    'gray false' => array('Gray' => false),
) as $what => $entries) {
    $p = render_params($entries);
    printf("%-10s RAW %d, BMP %d, PNG colour type %d\n", $what, strlen(render_export($d, $page, 'RAW', $p)),
        strlen(render_export($d, $page, 'BMP', $p)), ord(substr(render_export($d, $page, 'PNG', $p), 25, 1)));
}
// RAW pixels: the black and the red half.
$raw = render_export($d, $page, 'RAW');
echo 'RAW first row: ', bin2hex(substr($raw, 0, 3)), ' ... ', bin2hex(substr($raw, 27, 3)), "\n";

// Refusals: nothing is written.
@unlink($path);
$sink = new_filter(velmora_test_sink(), true);
foreach (array(
    'format GIF' => function () use ($d, $page, $path) { pdfdraw_export($d, $page, $path, 'GIF'); },
    'format empty' => function () use ($d, $page, $path) { pdfdraw_export($d, $page, $path, ''); },
    'quality 0' => function () use ($d, $page, $path) {
        pdfdraw_export($d, $page, $path, 'JPEG', render_params(array('Quality' => 0)));
    },
    'quality 101' => function () use ($d, $page, $path) {
        pdfdraw_export($d, $page, $path, 'JPEG', render_params(array('Quality' => 101)));
    },
    'gray a number' => function () use ($d, $page, $path) {
        pdfdraw_export($d, $page, $path, 'PNG', render_params(array('Gray' => 1)));
    },
    'parameters no dictionary' => function () use ($d, $page, $path) {
        $set = new_objset();
        pdfdraw_export($d, $page, $path, 'PNG', objset_createnumber($set, 1));
    },
    'zero byte in the path' => function () use ($d, $page, $path) { pdfdraw_export($d, $page, "$path\0.png"); },
    'empty path' => function () use ($d, $page) { pdfdraw_export($d, $page, ''); },
    'no such folder' => function () use ($d, $page, $dir) { pdfdraw_export($d, $page, "$dir/none/page.png"); },
    'input filter' => function () use ($d, $page) {
        $input = new_mappedfile(getenv('VLM_PHPT_DIR') . '/render_support.inc');
        pdfdraw_export($d, $page, $input);
    },
) as $what => $call) {
    try {
        $call();
        echo "$what: written\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getCode(), ' ', str_replace($dir, 'DIR', $e->getMessage()), "\n";
    }
}
echo 'path written: ', file_exists($path) ? 'YES' : 'no', ', folder: ', implode(' ', array_diff(scandir($dir), array('.', '..'))), "\n";
// A filter stays its resource's after the export.
pdfdraw_export($d, $page, $sink, 'BMP');
$reader = new_filterreader(filter_createinputiterator($sink));
echo 'filter still owned, ', strlen(filterreader_read($reader, 100000)), " bytes\n";
// A file written over keeps its place; nothing is left beside it.
file_put_contents($path, 'old');
pdfdraw_export($d, $page, $path, 'BMP');
echo 'replaced: ', filesize($path), ' bytes, folder: ', implode(' ', array_diff(scandir($dir), array('.', '..'))), "\n";
unlink($path);
rmdir($dir);
echo "end\n";
--EXPECT--
PNG  89504e47    78 bytes, filter same
png  89504e47    78 bytes, filter same
JPEG ffd8ffe0   675 bytes, filter same
jpg  ffd8ffe0   675 bytes, filter same
TIFF 49492a00   160 bytes, filter same
Tif  49492a00   160 bytes, filter same
BMP  424d7601   374 bytes, filter same
RAW  00000000   300 bytes, filter same
raw  00000000   300 bytes, filter same
default: PNG
quality 50 differs from 85: yes
none       RAW 300, BMP 374, PNG colour type 2
gray       RAW 100, BMP 374, PNG colour type 0
alpha      RAW 400, BMP 374, PNG colour type 6
both       RAW 200, BMP 374, PNG colour type 4
gray false RAW 300, BMP 374, PNG colour type 2
RAW first row: 000000 ... ff0000
format GIF: -3 QVX_PDFDrawExport: the export format "GIF" is none of PNG, JPEG (or JPG), TIFF (or TIF), BMP and RAW
format empty: -3 QVX_PDFDrawExport: the export format "" is none of PNG, JPEG (or JPG), TIFF (or TIF), BMP and RAW
quality 0: -3 QVX_PDFDrawExport: the export parameter /Quality is no whole number from 1 to 100
quality 101: -3 QVX_PDFDrawExport: the export parameter /Quality is no whole number from 1 to 100
gray a number: -3 QVX_PDFDrawExport: the export parameter /Gray is no boolean
parameters no dictionary: -3 QVX_PDFDrawExport: the export parameters are no dictionary
zero byte in the path: -3 path contains a zero byte
empty path: -3 QVX_PDFDrawExport: empty path
no such folder: -3 QVX_PDFDrawExport: cannot write the file 'DIR/none/page.png': No such file or directory
input filter: -3 QVX_PDFDrawExportStream: MappedFile is an input filter: a page is exported into an output filter
path written: no, folder: 
filter still owned, 374 bytes
replaced: 374 bytes, folder: page
end
