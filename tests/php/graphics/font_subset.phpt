--TEST--
fonts made with the subset flag: cut at every save to the glyphs of the codes that pages, forms, patterns, Type 3 glyphs and appearances show in them (raw content bytes), tagged; given more text and saved again (in full and incrementally); a content the reader cannot read to its end keeps the whole program
--SKIPIF--
<?php
if (trim((string)shell_exec('pdffonts -v 2>&1')) === '') echo "skip no pdffonts (poppler-utils)";
elseif (!is_file('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')) echo "skip no DejaVu Sans (fonts-dejavu-core)";
--FILE--
<?php
// Outside tools run without the sanitizer runtime a sanitizer build preloads.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
$dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
function stream($d, $dict, $data) {
    $s = sdfdoc_createindirectstream($d, $data, strlen($data));
    foreach ($dict as $key => $value) {
        if (is_string($value)) obj_putname($s, $key, $value);
        elseif (is_array($value)) {
            $a = obj_putarray($s, $key);
            foreach ($value as $v) obj_pushbacknumber($a, $v);
        } else obj_put($s, $key, $value);
    }
    return $s;
}
function resources($d, $fonts) {
    $r = sdfdoc_createindirectdict($d);
    $f = obj_putdict($r, 'Font');
    foreach ($fonts as $name => $font) obj_put($f, $name, font_getsdfobj($font));
    return $r;
}
function pdffonts($path) {
    $out = array();
    foreach (array_slice(explode("\n", trim(tool('pdffonts ' . escapeshellarg($path) . ' 2>/dev/null'))), 2) as $line) {
        $f = preg_split('/\s+/', trim($line));
        $n = count($f);
        // name type... encoding emb sub uni object ID
        $out[] = sprintf('%s emb %s sub %s uni %s', preg_match('/^[A-Z]{6}\+DejaVuSans$/', $f[0]) ? 'TAG+DejaVuSans' : $f[0],
            $f[$n - 5], $f[$n - 4], $f[$n - 3]);
    }
    return implode('; ', $out);
}
function text_of($path) {
    $text = trim(tool('pdftotext ' . escapeshellarg($path) . ' - 2>/dev/null'), " \t\n\r\f");
    return implode(' ', preg_split('/\s+/', $text));
}
// Which codes have outlines in the saved program (glyphs cut away are empty).
function inked($sdf, $number, $codes) {
    $font = new_font(sdfdoc_getobj($sdf, $number));
    $out = '';
    foreach ($codes as $code) {
        $p = font_getglyphpath($font, $code, false);
        $out .= strlen(pathdata_getoperators($p)) > 0 ? '+' : '-';
    }
    return $out;
}
function check($path) {
    $check = tool('qpdf --check ' . escapeshellarg($path) . ' 2>&1');
    return strpos($check, 'No syntax or stream encoding errors') !== false ? 'qpdf --check clean' : $check;
}

$doc = new_pdfdoc();
$d = pdfdoc_getsdfdoc($doc);
$tt = font_createtruetypefont($d, $dejavu, true, true);
$cid = font_createcidtruetypefont($d, $dejavu, true, true);
$tt_number = obj_getobjnum(font_getsdfobj($tt));
$cid_number = obj_getobjnum(font_getsdfobj($cid));
echo "before any save: ", font_getname($tt), ', ', font_getname($cid), ', ', font_getembeddedfontbufsize($tt), " bytes\n";

$page = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 612.0, 792.0));
pdfdoc_pagepushback($doc, $page);
$po = page_getsdfobj($page);
$res = resources($d, array('F1' => $tt, 'F2' => $cid));
obj_put($po, 'Resources', $res);
// A form, a tiling pattern and a Type 3 glyph, each showing text in the fonts.
$form = stream($d, array('Type' => 'XObject', 'Subtype' => 'Form', 'BBox' => array(0, 0, 300, 100)),
    "BT /F1 24 Tf 10 10 Td (Form) Tj ET BT /F2 24 Tf 100 10 Td <0424> Tj ET");
obj_put($form, 'Resources', resources($d, array('F1' => $tt, 'F2' => $cid)));
obj_put(obj_putdict($res, 'XObject'), 'X1', $form);
$pattern = stream($d, array('BBox' => array(0, 0, 50, 50)), "BT /F1 12 Tf 5 5 Td (Q) Tj ET");
obj_putnumber($pattern, 'PatternType', 1.0);
obj_putnumber($pattern, 'PaintType', 1.0);
obj_putnumber($pattern, 'TilingType', 1.0);
obj_putnumber($pattern, 'XStep', 50.0);
obj_putnumber($pattern, 'YStep', 50.0);
obj_put($pattern, 'Resources', resources($d, array('F1' => $tt)));
obj_put(obj_putdict($res, 'Pattern'), 'P1', $pattern);
$glyph = stream($d, array(), "1000 0 d0 BT /F2 800 Tf 0 0 Td <0416> Tj ET");
$t3 = sdfdoc_createindirectdict($d);
obj_putname($t3, 'Type', 'Font');
obj_putname($t3, 'Subtype', 'Type3');
$a = obj_putarray($t3, 'FontBBox'); foreach (array(0, 0, 1000, 1000) as $v) obj_pushbacknumber($a, $v);
$a = obj_putarray($t3, 'FontMatrix'); foreach (array(0.001, 0, 0, 0.001, 0, 0) as $v) obj_pushbacknumber($a, $v);
obj_put(obj_putdict($t3, 'CharProcs'), 'g', $glyph);
$diff = obj_putarray(obj_putdict($t3, 'Encoding'), 'Differences');
obj_pushbacknumber($diff, 71);
obj_pushbackname($diff, 'g');
obj_putnumber($t3, 'FirstChar', 71);
obj_putnumber($t3, 'LastChar', 71);
obj_pushbacknumber(obj_putarray($t3, 'Widths'), 1000);
obj_put($t3, 'Resources', resources($d, array('F2' => $cid)));
obj_put(obj_findobj($res, 'Font'), 'T3', $t3);
// An annotation whose appearance shows text in the TrueType font.
$ap = stream($d, array('Type' => 'XObject', 'Subtype' => 'Form', 'BBox' => array(0, 0, 200, 50)), "BT /F1 18 Tf 5 5 Td (Note) Tj ET");
obj_put($ap, 'Resources', resources($d, array('F1' => $tt)));
$annot = sdfdoc_createindirectdict($d);
obj_putname($annot, 'Type', 'Annot');
obj_putname($annot, 'Subtype', 'Square');
$a = obj_putarray($annot, 'Rect'); foreach (array(300, 600, 500, 650) as $v) obj_pushbacknumber($a, $v);
obj_put(obj_putdict($annot, 'AP'), 'N', $ap);
obj_pushback(obj_putarray($po, 'Annots'), $annot);

$content = "BT /F1 24 Tf 72 700 Td (Hello) Tj ET\nBT /F2 24 Tf 72 650 Td <04140430> Tj ET\n"
    . "q 72 500 Td 1 0 0 1 72 500 cm /X1 Do Q\n/Pattern cs /P1 scn 72 400 100 50 re f\nBT /T3 24 Tf 72 300 Td (G) Tj ET\n";
$contents = sdfdoc_createindirectstream($d, $content, strlen($content));
obj_put($po, 'Contents', $contents);

$scratch = sys_get_temp_dir() . '/vlm-subset-' . getmypid();
@mkdir($scratch);
// Codes looked at: H e l o F r m Q N t, W d (shown from the second save), B y (from the third), z (never).
$tt_codes = array_map('ord', str_split('HeloFrmQNtWdByz'));
$cid_codes = array(0x414, 0x430, 0x424, 0x416, 0x41C, 0x438, 0x440);
$more = array(1 => "BT /F1 24 Tf 72 250 Td (World) Tj ET\nBT /F2 24 Tf 72 200 Td <041C04380440> Tj ET\n",
    2 => "BT /F1 24 Tf 72 150 Td (Bye) Tj ET\n");
$saves = array('first' => 0, 'more text, in full' => 1, 'more text, incremental' => 2, 'no change, incremental' => 3);
foreach ($saves as $what => $step) {
    if (isset($more[$step])) {
        $content .= $more[$step];
        obj_setstreamdata($contents, $content, strlen($content));
    }
    $path = "$scratch/$step.pdf";
    pdfdoc_save($doc, $path, $step >= 2 ? SDFDoc_e_incremental : 0);
    $read = new_pdfdoc($path);
    $sdf = pdfdoc_getsdfdoc($read);
    $names[$step] = font_getname($tt) . ' ' . font_getname($cid);
    printf("-- %s save: %s\n  pdffonts: %s\n  pdftotext: %s\n  inked: TrueType %s, CID %s\n  program %d bytes (whole %d); %s\n",
        $what, $names[$step] === "DejaVuSans DejaVuSans" ? 'untagged' : 'tagged', pdffonts($path), text_of($path),
        inked($sdf, $tt_number, $tt_codes), inked($sdf, $cid_number, $cid_codes),
        font_getembeddedfontbufsize(new_font(sdfdoc_getobj($sdf, $tt_number))), filesize($dejavu), check($path));
}
printf("tags: each save with more glyphs changes them %s, one without keeps them %s; the names read back are the document's %s\n",
    var_export($names[1] !== $names[0] && $names[2] !== $names[1], true), var_export($names[3] === $names[2], true),
    var_export(font_getname(new_font(sdfdoc_getobj($sdf, $tt_number))) . ' ' .
        font_getname(new_font(sdfdoc_getobj($sdf, $cid_number))) === $names[3], true));
// The document keeps the whole program: glyphs not shown yet still have their outlines.
printf("the document's font after saving: z %d operators\n", strlen(pathdata_getoperators(font_getglyphpath($tt, ord('z'), false))));

echo "-- content nested past the reader's openings\n";
$deep = new_pdfdoc();
$dd = pdfdoc_getsdfdoc($deep);
$font = font_createtruetypefont($dd, $dejavu, true, true);
$p = pdfdoc_pagecreate($deep, new_rect(0.0, 0.0, 612.0, 792.0));
pdfdoc_pagepushback($deep, $p);
$inner = null;
for ($level = 0; $level < 40; $level++) {
    $s = stream($dd, array('Type' => 'XObject', 'Subtype' => 'Form', 'BBox' => array(0, 0, 612, 792)),
        $inner ? '/X Do' : 'BT /F1 24 Tf 72 700 Td (Deep) Tj ET');
    $r = resources($dd, array('F1' => $font));
    if ($inner) obj_put(obj_putdict($r, 'XObject'), 'X', $inner);
    obj_put($s, 'Resources', $r);
    $inner = $s;
}
$r = resources($dd, array('F1' => $font));
obj_put(obj_putdict($r, 'XObject'), 'X', $inner);
obj_put(page_getsdfobj($p), 'Resources', $r);
$c = '/X Do';
obj_put(page_getsdfobj($p), 'Contents', sdfdoc_createindirectstream($dd, $c, strlen($c)));
pdfdoc_save($deep, "$scratch/deep.pdf", 0);
$deep_read = new_pdfdoc("$scratch/deep.pdf");
$kept = new_font(sdfdoc_getobj(pdfdoc_getsdfdoc($deep_read), obj_getobjnum(font_getsdfobj($font))));
printf("whole program kept: %s, %d bytes; pdffonts: %s; pdftotext: %s; %s\n", font_getname($font),
    font_getembeddedfontbufsize($kept), pdffonts("$scratch/deep.pdf"), text_of("$scratch/deep.pdf"), check("$scratch/deep.pdf"));
foreach (glob("$scratch/*") as $f) unlink($f);
rmdir($scratch);
--EXPECT--
before any save: DejaVuSans, DejaVuSans, 759720 bytes
-- first save: tagged
  pdffonts: TAG+DejaVuSans emb yes sub yes uni no; TAG+DejaVuSans emb yes sub yes uni yes; [none] emb yes sub no uni no
  pdftotext: Hello Да Note Form g Ф
  inked: TrueType ++++++++++-----, CID ++++---
  program 6164 bytes (whole 759720); qpdf --check clean
-- more text, in full save: tagged
  pdffonts: TAG+DejaVuSans emb yes sub yes uni no; TAG+DejaVuSans emb yes sub yes uni yes; [none] emb yes sub no uni no
  pdftotext: Hello Да Note Form g World Мир Ф
  inked: TrueType ++++++++++++---, CID +++++++
  program 6840 bytes (whole 759720); qpdf --check clean
-- more text, incremental save: tagged
  pdffonts: TAG+DejaVuSans emb yes sub yes uni no; TAG+DejaVuSans emb yes sub yes uni yes; [none] emb yes sub no uni no
  pdftotext: Hello Да Note Form g World Мир Bye Ф
  inked: TrueType ++++++++++++++-, CID +++++++
  program 7644 bytes (whole 759720); qpdf --check clean
-- no change, incremental save: tagged
  pdffonts: TAG+DejaVuSans emb yes sub yes uni no; TAG+DejaVuSans emb yes sub yes uni yes; [none] emb yes sub no uni no
  pdftotext: Hello Да Note Form g World Мир Bye Ф
  inked: TrueType ++++++++++++++-, CID +++++++
  program 7644 bytes (whole 759720); qpdf --check clean
tags: each save with more glyphs changes them true, one without keeps them true; the names read back are the document's true
the document's font after saving: z 12 operators
-- content nested past the reader's openings
whole program kept: DejaVuSans, 759720 bytes; pdffonts: DejaVuSans emb yes sub no uni no; pdftotext: Deep; qpdf --check clean
