--TEST--
element builder text in fonts made with the subset flag: a TrueType and a CID-keyed TrueType font used by built runs (codes and Unicode) and by raw Tj bytes, saved, given more text, saved again; each save keeps the glyphs shown, pdffonts says emb and sub, pdftotext gives all the text, qpdf --check is clean
--SKIPIF--
<?php
if (trim((string)shell_exec('pdffonts -v 2>&1')) === '') echo "skip no pdffonts (poppler-utils)";
elseif (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
// Outside tools run without the sanitizer runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
function units($text) {
    // The UTF-16 units of UTF-8 text (no mbstring under PHP 5.6).
    $out = array();
    for ($i = 0; $i < strlen($text);) {
        $c = ord($text[$i]);
        $n = $c < 0x80 ? 1 : ($c < 0xE0 ? 2 : ($c < 0xF0 ? 3 : 4));
        $v = $n == 1 ? $c : $c & (0xFF >> ($n + 1));
        for ($k = 1; $k < $n; $k++) $v = ($v << 6) | (ord($text[$i + $k]) & 0x3F);
        $out[] = $v;
        $i += $n;
    }
    return $out;
}
function unicode_run($b, $text) { $u = units($text); return elementbuilder_createunicodetextrun($b, $u, count($u)); }
function pdffonts($path) {
    $rows = explode("\n", rtrim(tool('pdffonts ' . escapeshellarg($path) . ' 2>/dev/null')));
    preg_match_all('/-+/', $rows[1], $dashes, PREG_OFFSET_CAPTURE);
    $out = array();
    foreach (array_slice($rows, 2) as $row) {
        $f = array();
        foreach (array_slice($dashes[0], 0, 6) as $dash) $f[] = trim(substr($row, $dash[1], strlen($dash[0])));
        $f[0] = preg_replace('/^[A-Z]{6}\+/', 'TAG+', $f[0]);
        $out[] = "$f[0] ($f[1]) emb $f[3] sub $f[4] uni $f[5]";
    }
    return implode('; ', $out);
}
// Which codes have outlines in the saved program (the glyphs cut away have none).
function inked($sdf, $number, $codes) {
    $font = new_font(sdfdoc_getobj($sdf, $number));
    $out = '';
    foreach ($codes as $code) $out .= strlen(pathdata_getoperators(font_getglyphpath($font, $code, false))) > 0 ? '+' : '-';
    return $out;
}

$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
$tt = font_createtruetypefont($d, $dejavu, true, true);
$cid = font_createcidtruetypefont($d, $dejavu, true, true);
$tt_number = obj_getobjnum(font_getsdfobj($tt));
$cid_number = obj_getobjnum(font_getsdfobj($cid));
$page = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 612.0, 792.0));
pdfdoc_pagepushback($doc, $page);
$b = new_elementbuilder();

// First: built runs of codes and of Unicode in both fonts; then raw Tj bytes
// naming the fonts as the writer named them.
$w = new_elementwriter();
elementwriter_begin($w, $page);
$line = array(
    elementbuilder_createtextbegin($b, $tt, 24.0),
    elementbuilder_createtextnewline($b, 72.0, 700.0),
    elementbuilder_createtextrun($b, 'Built'),
    unicode_run($b, ' Gräs'),
    elementbuilder_createtextend($b),
    elementbuilder_createtextbegin($b),
    elementbuilder_createtextnewline($b, 72.0, 650.0),
    elementbuilder_createtextrun($b, "\x04\x14\x04\x30", $cid, 24.0),
    unicode_run($b, 'ча'),
    elementbuilder_createtextend($b),
);
foreach ($line as $e) elementwriter_writeelement($w, $e);
elementwriter_end($w);
$names = content_resource_names($page, 'Font');
echo 'the writer named the fonts ', implode(', ', $names), "\n";
$w = new_elementwriter();
elementwriter_begin($w, $page);
elementwriter_writestring($w, "BT /$names[0] 24 Tf 72 600 Td (Raw) Tj ET BT /$names[1] 24 Tf 72 550 Td <042F> Tj ET");
elementwriter_end($w);

$scratch = sys_get_temp_dir() . '/vlm-textsubset-' . getmypid();
@mkdir($scratch);
// Codes looked at: B u i l t r ä s R a w (shown from the first save), M o e (from the second), g and z (never).
$tt_codes = array_map('ord', str_split("Builtgr\xE4sRawMoez"));
$cid_codes = array(0x414, 0x430, 0x447, 0x42F, 0x41C, 0x438, 0x440, 0x436);
$saves = array('first save' => 0, 'more text, saved again' => 1, 'more text, saved incrementally' => 2);
$tags = array();
foreach ($saves as $what => $step) {
    if ($step == 1) {
        // More built runs and raw bytes on a second page.
        $second = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 612.0, 792.0));
        pdfdoc_pagepushback($doc, $second);
        $w = new_elementwriter();
        elementwriter_begin($w, $second);
        $more = array(
            elementbuilder_createtextbegin($b, $tt, 20.0),
            elementbuilder_createtextnewline($b, 72.0, 700.0),
            unicode_run($b, 'More'),
            elementbuilder_createtextrun($b, "\x04\x1C\x04\x38", $cid, 20.0),
            unicode_run($b, 'р'),
            elementbuilder_createtextend($b),
        );
        foreach ($more as $e) elementwriter_writeelement($w, $e);
        elementwriter_end($w);
    }
    if ($step == 2) {
        $w = new_elementwriter();
        elementwriter_begin($w, pdfdoc_getpage($doc, 2));
        elementwriter_writeelement($w, elementbuilder_createtextbegin($b, $tt, 20.0));
        elementwriter_writeelement($w, elementbuilder_createtextnewline($b, 72.0, 650.0));
        elementwriter_writeelement($w, unicode_run($b, 'eee'));
        elementwriter_writeelement($w, elementbuilder_createtextend($b));
        elementwriter_writestring($w, "BT /$names[1] 20 Tf 72 600 Td <0436> Tj ET");
        elementwriter_end($w);
    }
    $path = "$scratch/$step.pdf";
    pdfdoc_save($doc, $path, $step == 2 ? SDFDoc_e_incremental : 0);
    $read = new_pdfdoc($path);
    $sdf = pdfdoc_getsdfdoc($read);
    $tags[$step] = font_getname(new_font(sdfdoc_getobj($sdf, $tt_number))) . ' ' .
        font_getname(new_font(sdfdoc_getobj($sdf, $cid_number)));
    $text = trim(tool('pdftotext ' . escapeshellarg($path) . ' - 2>/dev/null'), " \t\n\r\f");
    $check = tool('qpdf --check ' . escapeshellarg($path) . ' 2>&1');
    printf("-- %s\n  pdffonts: %s\n  pdftotext: %s\n  inked: TrueType %s, CID %s\n  %s\n", $what, pdffonts($path),
        implode(' | ', preg_split('/\s*\n\s*/', $text)), inked($sdf, $tt_number, $tt_codes), inked($sdf, $cid_number, $cid_codes),
        strpos($check, 'No syntax or stream encoding errors') !== false ? 'qpdf --check clean' : $check);
}
printf("tagged at each save: %s; the tags change with the glyphs: %s\n",
    var_export(preg_match('/^[A-Z]{6}\+DejaVuSans [A-Z]{6}\+DejaVuSans$/', $tags[0]) === 1, true),
    var_export($tags[0] !== $tags[1] && $tags[1] !== $tags[2], true));
// The document keeps the whole programs: text in glyphs not shown yet can still be built.
$later = new_elementbuilder();
elementbuilder_createtextbegin($later, $tt, 10.0);
echo 'a run of a glyph not saved yet: <', bin2hex(element_gettextdata(unicode_run($later, 'z'))), ">\n";
foreach (glob("$scratch/*") as $f) unlink($f);
rmdir($scratch);
?>
--EXPECT--
the writer named the fonts F0, F1
-- first save
  pdffonts: TAG+DejaVuSans (TrueType) emb yes sub yes uni no; TAG+DejaVuSans (CID TrueType) emb yes sub yes uni yes
  pdftotext: Built Gräs | Дача | Raw | Я
  inked: TrueType +++++-++++++----, CID ++++----
  qpdf --check clean
-- more text, saved again
  pdffonts: TAG+DejaVuSans (TrueType) emb yes sub yes uni no; TAG+DejaVuSans (CID TrueType) emb yes sub yes uni yes
  pdftotext: Built Gräs | Дача | Raw | Я | MoreМир
  inked: TrueType +++++-+++++++++-, CID +++++++-
  qpdf --check clean
-- more text, saved incrementally
  pdffonts: TAG+DejaVuSans (TrueType) emb yes sub yes uni no; TAG+DejaVuSans (CID TrueType) emb yes sub yes uni yes
  pdftotext: Built Gräs | Дача | Raw | Я | MoreМир | eee | ж
  inked: TrueType +++++-+++++++++-, CID ++++++++
  qpdf --check clean
tagged at each save: true; the tags change with the glyphs: true
a run of a glyph not saved yet: <7a>
