--TEST--
element builder text in every kind of created font (standard 14, TrueType, CID-keyed TrueType of Unicode codes and of glyph indices, Type 1 WinAnsi, by glyph names and symbolic): runs of codes and of Unicode written onto a page, saved, reopened and read back element for element; pdftotext gives the text, pdffonts the fonts, qpdf --check is clean
--SKIPIF--
<?php
if (trim((string)shell_exec('pdftotext -v 2>&1')) === '') echo "skip no pdftotext (poppler-utils)";
elseif (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
// Outside tools run without the sanitizer runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
$urw = '/usr/share/fonts/type1/urw-base35/';
function matrix($m) {
    $out = array();
    foreach (explode(' ', content_matrix($m)) as $v) $out[] = round((float)$v, 4) + 0;
    return implode(' ', $out);
}
// An element as built or read: its kind; a run's codes, Unicode and text matrix.
function described($e) {
    $type = element_gettype($e);
    if ($type == Element_e_text_new_line) {
        $p = element_getnewtextlineoffset($e);
        return "$type offset " . qvx_point_x_get($p) . ',' . qvx_point_y_get($p);
    }
    if ($type != Element_e_text) return (string)$type;
    return "$type <" . bin2hex(element_gettextdata($e)) . '> "' . element_gettextstring($e) . '" tm [' .
        matrix(element_gettextmatrix($e)) . ']';
}

$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
$page = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 612.0, 792.0));
pdfdoc_pagepushback($doc, $page);
// Each font kind: the font, codes as given, and code units (strings' bytes
// and integers mixed) of a second and third run.
$kinds = array(
    'standard Helvetica' => array(font_create($d, Font_e_helvetica), 'Raw', array('H', "\xE9", 'l', 'l', 'o', ' ', 0x20AC), array(0xFC, 'b', 'e', 'r')),
    'standard Times-Roman, embedded' => array(font_create($d, Font_e_times_roman, true), "\xC0 la", array('c', 'a', 'f', "\xE9"), array(0x2013, ' ', 'o', 'k')),
    'standard Symbol' => array(font_create($d, Font_e_symbol), 'abg', array(0x3B1, 0x3B2), array(0x3C0, ' ', 0x2211)),
    'standard ZapfDingbats' => array(font_create($d, Font_e_zapf_dingbats), "\x28", array(0x2708, 0x2713), array(0x2605)),
    'TrueType DejaVu Sans' => array(font_createtruetypefont($d, $dejavu, true, false), 'Raw', array('G', "\xF6", 'r', 'e'), array(0x2030)),
    'CID-keyed DejaVu Sans, Unicode codes' => array(font_createcidtruetypefont($d, $dejavu, true, false), "\x03\xB1\x03\xB2", array('A', "\xE9", 0x416), array(0x4E9, 0x2211)),
    'CID-keyed DejaVu Sans, glyph indices' => array(font_createcidtruetypefont($d, $dejavu, true, false, Font_e_Indices), "\x03\x46\x03\x47", array('A', "\xE9", 0x416), array(0x4E9)),
    'Type 1 NimbusRoman, WinAnsi' => array(font_createtype1font($d, $urw . 'NimbusRoman-Regular.t1'), 'Raw', array('N', "\xEF", 'm', 'b', 'u', 's'), array(0xDF)),
    'Type 1 by glyph names (Times-Roman for Greek)' => array(font_create($d, 'Times-Roman', 'Ωμέγα ok'), "\x80", array(0x3BC, 0x3AD, 0x3B3, 0x3B1), array('o', 'k')),
    'Type 1 symbolic, its own encoding' => array(font_createtype1font($d, $urw . 'StandardSymbolsPS.t1'), 'p', array(0x3B1, 0x3B2), array(0x3B3)),
);

$b = new_elementbuilder();
$w = new_elementwriter();
elementwriter_begin($w, $page);
$built = array();
$y = 740;
foreach ($kinds as $label => $k) {
    $line = array();
    $line[] = elementbuilder_createtextbegin($b, $k[0], 16.0);
    $raw = elementbuilder_createtextrun($b, $k[1]);
    element_settextmatrix($raw, 1.0, 0.0, 0.0, 1.0, 72.0, (float)$y);
    $line[] = $raw;
    $line[] = elementbuilder_createunicodetextrun($b, $k[2], count($k[2]));
    $line[] = elementbuilder_createtextnewline($b, 0.0, -20.0);
    $line[] = elementbuilder_createunicodetextrun($b, $k[3], count($k[3]));
    $line[] = elementbuilder_createtextend($b);
    foreach ($line as $e) elementwriter_writeelement($w, $e);
    $built[$label] = $line;
    $y -= 70;
}
elementwriter_end($w);

$scratch = sys_get_temp_dir() . '/vlm-textfonts-' . getmypid() . '.pdf';
pdfdoc_save($doc, $scratch, 0);
$again = new_pdfdoc($scratch);
$reader = new_elementreader();
elementreader_begin($reader, pdfdoc_getpage($again, 1));
$alike = $runs = 0;
foreach ($built as $label => $line) {
    echo "-- $label\n";
    foreach ($line as $e) {
        $read = elementreader_next($reader);
        echo '  ', described($read);
        if (element_gettype($read) == Element_e_text) {
            $gs = element_getgstate($read);
            echo ' in ', font_getname(gstate_getfont($gs)), ' ', gstate_getfontsize($gs);
            $runs++;
            if (bin2hex(element_gettextdata($e)) === bin2hex(element_gettextdata($read)) &&
                element_gettextstring($e) === element_gettextstring($read)) $alike++;
            else echo ' (built: ', described($e), ')';
        }
        echo "\n";
    }
}
echo "runs read back with the codes and Unicode they were built with: $alike of $runs\n";
var_dump(elementreader_next($reader));

// The second run of each line starts where the first one ends.
$follows = array();
elementreader_begin($reader, pdfdoc_getpage($again, 1));
$previous = null;
while (($e = elementreader_next($reader)) !== null) {
    if (element_gettype($e) == Element_e_text_begin || element_gettype($e) == Element_e_text_new_line) $previous = null;
    if (element_gettype($e) != Element_e_text) continue;
    if ($previous !== null) {
        $end = qvx_matrix2d_m_h_get(element_gettextmatrix($previous)) + element_gettextlength($previous);
        $follows[] = abs(qvx_matrix2d_m_h_get(element_gettextmatrix($e)) - $end) < 1e-6 ? 'yes' : 'no';
    }
    $previous = $e;
}
echo 'each second run starts where the first ends: ', implode(' ', $follows), "\n";

echo "-- pdftotext\n";
echo trim(tool('pdftotext -layout ' . escapeshellarg($scratch) . ' - 2>/dev/null'), "\n\f"), "\n";
echo "-- pdffonts\n";
// Its columns as the header's dashes mark them: name, type, encoding, emb, sub, uni.
$rows = explode("\n", rtrim(tool('pdffonts ' . escapeshellarg($scratch) . ' 2>/dev/null')));
$columns = array();
preg_match_all('/-+/', $rows[1], $dashes, PREG_OFFSET_CAPTURE);
foreach (array_slice($rows, 2) as $row) {
    $f = array();
    foreach (array_slice($dashes[0], 0, 6) as $dash) $f[] = trim(substr($row, $dash[1], strlen($dash[0])));
    echo implode(' | ', $f), "\n";
}
$check = tool('qpdf --check ' . escapeshellarg($scratch) . ' 2>&1');
echo strpos($check, 'No syntax or stream encoding errors') !== false ? "qpdf --check clean\n" : $check;
unlink($scratch);
?>
--EXPECT--
-- standard Helvetica
  2
  3 <526177> "Raw" tm [1 0 0 1 72 740] in Helvetica 16
  3 <48e96c6c6f2080> "Héllo €" tm [1 0 0 1 104 740] in Helvetica 16
  4 offset 0,-20
  3 <fc626572> "über" tm [1 0 0 1 72 720] in Helvetica 16
  5
-- standard Times-Roman, embedded
  2
  3 <c0206c61> "À la" tm [1 0 0 1 72 670] in Times-Roman 16
  3 <636166e9> "café" tm [1 0 0 1 99.104 670] in Times-Roman 16
  4 offset 0,-20
  3 <96206f6b> "– ok" tm [1 0 0 1 72 650] in Times-Roman 16
  5
-- standard Symbol
  2
  3 <616267> "αβγ" tm [1 0 0 1 72 600] in Symbol 16
  3 <6162> "αβ" tm [1 0 0 1 97.456 600] in Symbol 16
  4 offset 0,-20
  3 <7020e5> "π ∑" tm [1 0 0 1 72 580] in Symbol 16
  5
-- standard ZapfDingbats
  2
  3 <28> "✈" tm [1 0 0 1 72 530] in ZapfDingbats 16
  3 <2833> "✈✓" tm [1 0 0 1 84.656 530] in ZapfDingbats 16
  4 offset 0,-20
  3 <48> "★" tm [1 0 0 1 72 510] in ZapfDingbats 16
  5
-- TrueType DejaVu Sans
  2
  3 <526177> "Raw" tm [1 0 0 1 72 460] in DejaVuSans 16
  3 <47f67265> "Göre" tm [1 0 0 1 106.016 460] in DejaVuSans 16
  4 offset 0,-20
  3 <89> "‰" tm [1 0 0 1 72 440] in DejaVuSans 16
  5
-- CID-keyed DejaVu Sans, Unicode codes
  2
  3 <03b103b2> "αβ" tm [1 0 0 1 72 390] in DejaVuSans 16
  3 <004100e90416> "AéЖ" tm [1 0 0 1 92.752 390] in DejaVuSans 16
  4 offset 0,-20
  3 <04e92211> "ө∑" tm [1 0 0 1 72 370] in DejaVuSans 16
  5
-- CID-keyed DejaVu Sans, glyph indices
  2
  3 <03460347> "αβ" tm [1 0 0 1 72 320] in DejaVuSans 16
  3 <002400ab03ab> "AéЖ" tm [1 0 0 1 92.752 320] in DejaVuSans 16
  4 offset 0,-20
  3 <047e> "ө" tm [1 0 0 1 72 300] in DejaVuSans 16
  5
-- Type 1 NimbusRoman, WinAnsi
  2
  3 <526177> "Raw" tm [1 0 0 1 72 250] in NimbusRoman-Regular 16
  3 <4eef6d627573> "Nïmbus" tm [1 0 0 1 101.328 250] in NimbusRoman-Regular 16
  4 offset 0,-20
  3 <df> "ß" tm [1 0 0 1 72 230] in NimbusRoman-Regular 16
  5
-- Type 1 by glyph names (Times-Roman for Greek)
  2
  3 <80> "Ω" tm [1 0 0 1 72 180] in Times-Roman 16
  3 <84818382> "μέγα" tm [1 0 0 1 83.888 180] in Times-Roman 16
  4 offset 0,-20
  3 <6f6b> "ok" tm [1 0 0 1 72 160] in Times-Roman 16
  5
-- Type 1 symbolic, its own encoding
  2
  3 <70> "π" tm [1 0 0 1 72 110] in StandardSymbolsPS 16
  3 <6162> "αβ" tm [1 0 0 1 80.784 110] in StandardSymbolsPS 16
  4 offset 0,-20
  3 <67> "γ" tm [1 0 0 1 72 90] in StandardSymbolsPS 16
  5
runs read back with the codes and Unicode they were built with: 30 of 30
NULL
each second run starts where the first ends: yes yes yes yes yes yes yes yes yes yes
-- pdftotext
RawHéllo €
über


À lacafé
– ok


αβγαβ
π∑


✈✈✓
★


RawGöre
‰


αβAéЖ
ө∑


αβAéЖ
ө


RawNïmbus
ß


Ωμέγα
ok


παβ
γ
-- pdffonts
Helvetica | Type 1 | WinAnsi | no | no | no
Times-Roman | Type 1 | WinAnsi | yes | no | no
Symbol | Type 1 | Symbol | no | no | yes
ZapfDingbats | Type 1 | ZapfDingbats | no | no | yes
DejaVuSans | TrueType | WinAnsi | yes | no | no
DejaVuSans | CID TrueType | Identity-H | yes | no | yes
DejaVuSans | CID TrueType | Identity-H | yes | no | yes
NimbusRoman-Regular | Type 1 | WinAnsi | yes | no | no
Times-Roman | Type 1 | Custom | yes | no | yes
StandardSymbolsPS | Type 1 | Builtin | yes | no | yes
qpdf --check clean
