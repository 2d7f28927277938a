<?php
// Text extraction against pdftotext (poppler-utils), in this run:
//  1. all text of a 100-page document this script makes (DejaVu Sans
//     embedded as a TrueType font, paths and an image on every page) written
//     to a file: textextractor_begin and textextractor_getastext page after
//     page through the PHP host, against pdftotext writing its text file;
//  2. one page of 200,000 glyphs (Helvetica), the same way.
// The two take turns, round after round; the best round of each counts.
//
//   php -n -d memory_limit=1G -d extension=build/platform/php-host/velmora_host.so bench/text.php [rounds]
ini_set('memory_limit', '1G');
$rounds = isset($argv[1]) ? max(1, (int)$argv[1]) : 5;
if (trim((string)shell_exec('command -v pdftotext 2>/dev/null')) === '') {
    fwrite(STDERR, "text: no pdftotext (poppler-utils) to compare with\n");
    exit(1);
}
// The fonts and the PDF writer of the text tests.
require __DIR__ . '/../tests/php/text/text_support.inc';
$dir = sys_get_temp_dir() . '/vlm-bench-text-' . getmypid();
@mkdir($dir);

// Prose of common words, deterministic.
$vocabulary = explode(' ', 'the of and to in a is that for it as was with be by on not he this are or his from at which ' .
    'but have an they you were her she there been one all we their has would when if so no what can more out up other into ' .
    'document page text extraction search highlight render font glyph width height column paragraph flow line word');
$seed = 12345;
function next_word($vocabulary, &$seed) {
    $seed = ($seed * 1103515245 + 12345) & 0x7FFFFFFF;
    return $vocabulary[$seed % count($vocabulary)];
}

// 100 pages: 48 lines of about 90 characters in DejaVu Sans 10 pt, a few
// rules and boxes, and a small image.
$pages = array();
for ($n = 0; $n < 100; $n++) {
    $p = text_page();
    for ($l = 0; $l < 48; $l++) {
        $line = '';
        while (strlen($line) < 85) $line .= ($line === '' ? '' : ' ') . next_word($vocabulary, $seed);
        text_show($p, 'F5', 10, array(1, 0, 0, 1, 54, 740 - 14 * $l), $line, 0, true);
    }
    $p['content'] = "q 0.5 w 54 760 m 558 760 l S 54 40 504 12 re S 0.9 g 400 700 100 60 re f Q\n" .
        "q 60 0 0 40 480 50 cm /Im0 Do Q\n" . $p['content'];
    $p['extra'] = '';
    $pages[] = $p;
}
$bytes = text_file($pages);
// Every page's resources gain the image, one object shared by all.
$image = "<< /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 " .
    "/Filter /FlateDecode /Length %d >>\nstream\n%s\nendstream";
$samples = '';
for ($i = 0; $i < 256; $i++) $samples .= chr($i) . chr(255 - $i) . chr(($i * 7) & 255);
$doc = new_pdfdoc($bytes, strlen($bytes));
$sdf = pdfdoc_getsdfdoc($doc);
$stream = sdfdoc_createindirectstream($sdf, gzcompress($samples), strlen(gzcompress($samples)));
obj_putname($stream, 'Type', 'XObject');
obj_putname($stream, 'Subtype', 'Image');
obj_putnumber($stream, 'Width', 16);
obj_putnumber($stream, 'Height', 16);
obj_putname($stream, 'ColorSpace', 'DeviceRGB');
obj_putnumber($stream, 'BitsPerComponent', 8);
obj_putname($stream, 'Filter', 'FlateDecode');
for ($i = 1; $i <= 100; $i++) {
    $res = obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, $i)), 'Resources');
    obj_put(obj_putdict($res, 'XObject'), 'Im0', $stream);
}
pdfdoc_save($doc, "$dir/book.pdf", 0);
unset($doc, $sdf, $stream, $res);

// 200,000 glyphs on one page: 400 lines of 500 in Helvetica 6 pt.
$big = text_page('0 0 1600 2500');
$big['fonts']['F1'] = true;
$content = "BT /F1 6 Tf\n";
for ($l = 0; $l < 400; $l++) {
    $line = '';
    while (strlen($line) < 500) $line .= next_word($vocabulary, $seed) . ' ';
    $content .= '1 0 0 1 20 ' . (2480 - 6.2 * $l) . ' Tm (' . substr($line, 0, 500) . ") Tj\n";
}
$big['content'] = $content . "ET\n";
file_put_contents("$dir/big.pdf", text_file(array($big)));

function module_text($in, $out) {
    $doc = new_pdfdoc($in);
    $te = new_textextractor();
    $file = fopen($out, 'w');
    $count = pdfdoc_getpagecount($doc);
    for ($i = 1; $i <= $count; $i++) {
        textextractor_begin($te, pdfdoc_getpage($doc, $i));
        fwrite($file, textextractor_getastext($te));
        fwrite($file, "\f");
    }
    fclose($file);
    return filesize($out);
}
function poppler_text($in, $out) {
    shell_exec('pdftotext ' . escapeshellarg($in) . ' ' . escapeshellarg($out));
    return filesize($out);
}

foreach (array('book' => '100 pages, about 4,300 glyphs each', 'big' => 'one page of 200,000 glyphs') as $name => $what) {
    $best = array('module' => INF, 'reference' => INF);
    $sizes = array();
    for ($r = 0; $r < $rounds; $r++) {
        foreach (array('reference' => 'poppler_text', 'module' => 'module_text') as $which => $run) {
            $t = microtime(true);
            $sizes[$which] = $run("$dir/$name.pdf", "$dir/$name-$which.txt");
            $best[$which] = min($best[$which], microtime(true) - $t);
        }
    }
    printf("text, %s: textextractor_getastext to a file %.3f s (%d bytes); pdftotext %.3f s (%d bytes)\n", $what,
        $best['module'], $sizes['module'], $best['reference'], $sizes['reference']);
    printf("  ratio %.2f (aim at most %s)\n", $best['module'] / $best['reference'], $name == 'book' ? '1.5' : '2');
}
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
