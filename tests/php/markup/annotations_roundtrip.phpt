--TEST--
Annotations of every kind here and a popup made on a page (notes by rectangle and point, attachments from a file and a file specification, two-quadrilateral text markup, a full redaction, a padded caret), every property set, refreshed, saved, qpdf --check clean, reopened and read back as one property by kind table; the attached bytes exported
--SKIPIF--
<?php
exec('qpdf --version 2>&1', $out, $qpdf);
if ($qpdf !== 0) echo 'skip qpdf is not installed: scripts/setup installs it';
--FILE--
<?php
function R($x1, $y1, $x2, $y2) { return new_rect((float)$x1, (float)$y1, (float)$x2, (float)$y2); }
function Q($x1, $y1, $x2, $y2) {
    return new_quadpoint(new_point((float)$x1, (float)$y2), new_point((float)$x2, (float)$y2),
        new_point((float)$x1, (float)$y1), new_point((float)$x2, (float)$y1));
}
function rect_text($r) { return sprintf('%g %g %g %g', rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r)); }
function colour_text($c, $n) {
    $parts = array();
    for ($i = 0; $i < $n; $i++) $parts[] = sprintf('%g', colorpt_get($c, $i));
    return "$n:" . implode(',', $parts);
}
function date_text($d) {
    return sprintf('%04d-%02d-%02d %02d:%02d', date_getyear($d), date_getmonth($d), date_getday($d), date_gethour($d),
        date_getminute($d));
}
$dir = sys_get_temp_dir() . '/vlm-annots-roundtrip-' . getmypid();
@mkdir($dir);
$attached = "$dir/notes.txt";
$bytes = "attached bytes\x00\x01\xff and more";
file_put_contents($attached, $bytes);

$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, R(0, 0, 612, 792)));
$page = pdfdoc_getpage($doc, 1);

$made = array(
    'note' => text_create($sdf, R(10, 700, 40, 730), "A note"),
    'pnote' => text_create($sdf, new_point(60.0, 700.0), "At a point"),
    'sound' => sound_create($sdf, R(110, 700, 130, 720), Sound_e_Mic),
    'stamp' => rubberstamp_create($sdf, R(150, 650, 300, 700), RubberStamp_e_NotApproved),
    'file' => fileattachment_create($sdf, R(320, 700, 340, 720), $attached),
    'byfs' => fileattachment_create($sdf, R(360, 700, 380, 720), filespec_create($sdf, $attached, true),
        FileAttachment_e_Tag),
    'hilite' => highlightannot_create($sdf, R(10, 600, 200, 612)),
    'under' => underline_create($sdf, R(10, 580, 200, 592)),
    'squig' => squiggly_create($sdf, R(10, 560, 200, 572)),
    'strike' => strikeout_create($sdf, R(10, 540, 200, 552)),
    'redact' => redactionannot_create($sdf, R(300, 500, 500, 560)),
    'caret' => caret_create($sdf, R(220, 600, 240, 620), R(1, 2, 3, 4)),
);
$popup = popup_create($sdf, R(400, 600, 600, 700));
popup_setopen($popup, true);
markup_setpopup($made['note'], $popup);

$counts = array(0, 1, 3, 4);
$dashed = new_borderstyle(BorderStyle_e_dashed, 2.0, 0.0, 0.0, array(3.0, 1.5));
$i = 0;
foreach ($made as $name => $a) {
    if ($name !== 'note' && $name !== 'pnote') annot_setcontents($a, "Contents of $name");
    markup_settitle($a, "Author $i");
    markup_setsubject($a, "Subject \xC3\xA9 $i");
    annot_setflag($a, Annot_e_no_zoom, $i % 2 == 1);
    annot_setflag($a, Annot_e_locked, true);
    annot_setuniqueid($a, "id-$name");
    annot_setdate($a, new_date(2024, chr(3), chr(1 + $i), chr(10), chr($i), chr(0)));
    markup_setcreationdates($a, new_date(2023, chr(12), chr(24), chr(8), chr(30), chr(0)));
    annot_setcolor($a, new_colorpt(0.25, 0.5, 0.75, 0.125), $counts[$i % 4]);
    markup_setinteriorcolor($a, new_colorpt(0.1, 0.2, 0.3, 0.4), $counts[3 - $i % 4]);
    markup_setopacity($a, 0.5 + $i / 100);
    if ($i % 3 == 0) annot_setborderstyle($a, $dashed);
    markup_setbordereffect($a, $i % 2 ? Markup_e_Cloudy : Markup_e_None);
    markup_setbordereffectintensity($a, $i / 10.0);
    annot_setstructparent($a, 100 + $i);
    page_annotpushback($page, $a);
    $i++;
}
markup_setpadding($made['stamp'], 2.5);
text_setopen($made['note'], true);
text_seticon($made['note'], Text_e_Key);
text_setstate($made['pnote'], 'Accepted');
text_setstatemodel($made['pnote'], 'Review');
annot_setrotation($made['stamp'], 90);
sound_setsoundstream($made['sound'], pdfdoc_createindirectstream($doc, "\x00\x01\x02\x03", 4));
fileattachment_seticonname($made['file'], 'Paperclip');
foreach (array('hilite', 'under', 'squig', 'strike') as $k => $name)
    textmarkup_setquadpoint($made[$name], 1, Q(10, 500 - 20 * $k, 80, 512 - 20 * $k));
$r = $made['redact'];
redactionannot_setquadpoint($r, 0, Q(300, 540, 500, 560));
redactionannot_setquadpoint($r, 1, Q(300, 500, 400, 520));
redactionannot_setoverlaytext($r, 'REDACTED');
redactionannot_setuserepeat($r, true);
redactionannot_setoverlaytextappearance($r, '/Helv 12 Tf 1 0 0 rg');
redactionannot_setquadform($r, RedactionAnnot_e_Centered);
redactionannot_setappformxo($r, pdfdoc_createindirectstream($doc, "0 0 m", 5));
caret_setsymbol($made['caret'], 'P');
foreach ($made as $a) annot_refreshappearance($a);

$path = "$dir/annotations.pdf";
pdfdoc_save($doc, $path, 0);
exec('qpdf --check ' . escapeshellarg($path) . ' 2>&1', $out, $status);
echo "qpdf --check status $status\n";

$back = new_pdfdoc($path);
$page = pdfdoc_getpage($back, 1);
$n = page_getnumannots($page);
echo "annotations on the page: $n\n";
$names = array_keys($made);
$rows = array();
$column = 0;
for ($k = 0; $k < $n; $k++) {
    $a = page_getannot($page, $k);
    if (annot_gettype($a) == Annot_e_Popup) {
        $p = new_popup($a);
        $parent = popup_getparent($p);
        printf("popup at %d: open %s, rect %s, parent's contents \"%s\", on page 1 %s\n", $k,
            var_export(popup_isopen($p), true), rect_text(annot_getrect($p)), annot_getcontents($parent),
            var_export(page_getindex(annot_getpage($p)) == 1, true));
        continue;
    }
    $name = $names[$column++];
    $m = new_markup($a);
    $bs = annot_getborderstyle($a);
    $cells = array(
        'type' => annot_gettype($a),
        'markup' => var_export(annot_ismarkup($a), true),
        'rect' => rect_text(annot_getrect($a)),
        'flags' => (annot_getflag($a, Annot_e_print) ? 'p' : '-') . (annot_getflag($a, Annot_e_no_zoom) ? 'z' : '-')
            . (annot_getflag($a, Annot_e_locked) ? 'l' : '-'),
        'contents' => annot_getcontents($a),
        'title' => markup_gettitle($m),
        'subject' => markup_getsubject($m),
        'id' => obj_getasstring_or_bytes(annot_getuniqueid($a)),
        'date' => date_text(annot_getdate($a)),
        'created' => date_text(markup_getcreationdates($m)),
        'colour' => colour_text(annot_getcolorasrgb($a), 3) . ' of ' . annot_getcolorcompnum($a),
        'interior' => colour_text(markup_getinteriorcolor($m), markup_getinteriorcolorcompnum($m)),
        'opacity' => sprintf('%g', markup_getopacity($m)),
        'border' => sprintf('%d w%g [%s]', borderstyle_getstyle($bs), borderstyle_getwidth($bs),
            implode(' ', borderstyle_getdash($bs))),
        'effect' => sprintf('%d i%g', markup_getbordereffect($m), markup_getbordereffectintensity($m)),
        'padding' => rect_text(markup_getpadding($m)),
        'content rect' => rect_text(markup_getcontentrect($m)),
        'rotation' => annot_getrotation($a),
        'struct' => annot_getstructparent($a),
        'page' => page_getindex(annot_getpage($a)),
        'appearance' => appearance_text($a),
    );
    $type = annot_gettype($a);
    if ($type == Annot_e_Text) {
        $t = new_text($a);
        $cells['kind'] = sprintf('icon %s %d, open %s, state "%s"/"%s", popup %s', text_geticonname($t), text_geticon($t),
            var_export(text_isopen($t), true), text_getstate($t), text_getstatemodel($t),
            var_export(annot_isvalid(markup_getpopup($t)), true));
    } elseif ($type == Annot_e_Sound) {
        $s = new_sound($a);
        $cells['kind'] = sprintf('icon %s, stream of %d bytes', sound_geticonname($s),
            obj_getrawstreamlength(sound_getsoundstream($s)));
    } elseif ($type == Annot_e_Stamp) {
        $cells['kind'] = 'icon ' . rubberstamp_geticonname(new_rubberstamp($a));
    } elseif ($type == Annot_e_FileAttachment) {
        $f = new_fileattachment($a);
        $out = "$dir/export-$name.bin";
        $cells['kind'] = sprintf('icon %s %d, export %s, bytes equal %s, empty path %s', fileattachment_geticonname($f),
            fileattachment_geticon($f), var_export(fileattachment_export($f, $out), true),
            var_export(file_get_contents($out) === $bytes, true), var_export(fileattachment_export($f, ''), true));
    } elseif ($type == Annot_e_Redact) {
        $x = new_redactionannot($a);
        $q = redactionannot_getquadpoint($x, 1);
        $cells['kind'] = sprintf('quads %d (second from %g), "%s", repeat %s, "%s", form %d, form object %s',
            redactionannot_getquadpointcount($x), qvx_point_x_get(quadpoint_p3_get($q)), redactionannot_getoverlaytext($x),
            var_export(redactionannot_getuserepeat($x), true), redactionannot_getoverlaytextappearance($x),
            redactionannot_getquadform($x), var_export(redactionannot_getappformxo($x) !== null, true));
    } elseif ($type == Annot_e_Caret) {
        $cells['kind'] = 'symbol ' . caret_getsymbol(new_caret($a));
    } else {
        $t = new_textmarkup($a);
        $q = textmarkup_getquadpoint($t, 1);
        $cells['kind'] = sprintf('quads %d, second %g,%g %g,%g', textmarkup_getquadpointcount($t),
            qvx_point_x_get(quadpoint_p1_get($q)), qvx_point_y_get(quadpoint_p1_get($q)),
            qvx_point_x_get(quadpoint_p4_get($q)), qvx_point_y_get(quadpoint_p4_get($q)));
    }
    $rows[$name] = $cells;
}
foreach (array_keys($rows['note']) as $property) {
    echo "$property:\n";
    foreach ($rows as $name => $cells) echo "  $name: ", $cells[$property], "\n";
}
// The normal appearance: its /BBox, and whether the visible content box lies in the rect.
function appearance_text($a) {
    $ap = annot_getappearance($a);
    if ($ap === null) return 'none';
    $bbox = obj_findobj($ap, 'BBox');
    $numbers = array();
    for ($k = 0; $k < obj_size($bbox); $k++) $numbers[] = sprintf('%g', obj_getnumber(obj_getat($bbox, $k)));
    $r = annot_getrect($a);
    $v = annot_getvisiblecontentbox($a);
    $inside = rect_getx1($v) >= rect_getx1($r) && rect_gety1($v) >= rect_gety1($r) && rect_getx2($v) <= rect_getx2($r)
        && rect_gety2($v) <= rect_gety2($r);
    return sprintf('form %s, filter %s, visible box %s', implode(' ', $numbers),
        obj_getname(obj_findobj($ap, 'Filter')), $inside ? 'inside' : 'outside');
}
function obj_getasstring_or_bytes($obj) { return $obj === null ? 'none' : obj_getbuffer($obj); }
foreach (glob("$dir/*") as $file) unlink($file);
rmdir($dir);
--EXPECT--
qpdf --check status 0
annotations on the page: 13
popup at 1: open true, rect 400 600 600 700, parent's contents "A note", on page 1 true
type:
  note: 0
  pnote: 0
  sound: 17
  stamp: 12
  file: 16
  byfs: 16
  hilite: 8
  under: 9
  squig: 10
  strike: 11
  redact: 25
  caret: 13
markup:
  note: true
  pnote: true
  sound: true
  stamp: true
  file: true
  byfs: true
  hilite: true
  under: true
  squig: true
  strike: true
  redact: true
  caret: true
rect:
  note: 10 700 40 730
  pnote: 60 700 80 720
  sound: 110 700 130 720
  stamp: 150 650 300 700
  file: 320 700 340 720
  byfs: 360 700 380 720
  hilite: 10 600 200 612
  under: 10 580 200 592
  squig: 10 560 200 572
  strike: 10 540 200 552
  redact: 300 500 500 560
  caret: 220 600 240 620
flags:
  note: p-l
  pnote: pzl
  sound: p-l
  stamp: pzl
  file: p-l
  byfs: pzl
  hilite: p-l
  under: pzl
  squig: p-l
  strike: pzl
  redact: p-l
  caret: pzl
contents:
  note: A note
  pnote: At a point
  sound: Contents of sound
  stamp: Contents of stamp
  file: Contents of file
  byfs: Contents of byfs
  hilite: Contents of hilite
  under: Contents of under
  squig: Contents of squig
  strike: Contents of strike
  redact: Contents of redact
  caret: Contents of caret
title:
  note: Author 0
  pnote: Author 1
  sound: Author 2
  stamp: Author 3
  file: Author 4
  byfs: Author 5
  hilite: Author 6
  under: Author 7
  squig: Author 8
  strike: Author 9
  redact: Author 10
  caret: Author 11
subject:
  note: Subject é 0
  pnote: Subject é 1
  sound: Subject é 2
  stamp: Subject é 3
  file: Subject é 4
  byfs: Subject é 5
  hilite: Subject é 6
  under: Subject é 7
  squig: Subject é 8
  strike: Subject é 9
  redact: Subject é 10
  caret: Subject é 11
id:
  note: id-note
  pnote: id-pnote
  sound: id-sound
  stamp: id-stamp
  file: id-file
  byfs: id-byfs
  hilite: id-hilite
  under: id-under
  squig: id-squig
  strike: id-strike
  redact: id-redact
  caret: id-caret
date:
  note: 2024-03-01 10:00
  pnote: 2024-03-02 10:01
  sound: 2024-03-03 10:02
  stamp: 2024-03-04 10:03
  file: 2024-03-05 10:04
  byfs: 2024-03-06 10:05
  hilite: 2024-03-07 10:06
  under: 2024-03-08 10:07
  squig: 2024-03-09 10:08
  strike: 2024-03-10 10:09
  redact: 2024-03-11 10:10
  caret: 2024-03-12 10:11
created:
  note: 2023-12-24 08:30
  pnote: 2023-12-24 08:30
  sound: 2023-12-24 08:30
  stamp: 2023-12-24 08:30
  file: 2023-12-24 08:30
  byfs: 2023-12-24 08:30
  hilite: 2023-12-24 08:30
  under: 2023-12-24 08:30
  squig: 2023-12-24 08:30
  strike: 2023-12-24 08:30
  redact: 2023-12-24 08:30
  caret: 2023-12-24 08:30
colour:
  note: 3:0,0,0 of 0
  pnote: 3:0.25,0.25,0.25 of 1
  sound: 3:0.25,0.5,0.75 of 3
  stamp: 3:0.625,0.375,0.125 of 4
  file: 3:0,0,0 of 0
  byfs: 3:0.25,0.25,0.25 of 1
  hilite: 3:0.25,0.5,0.75 of 3
  under: 3:0.625,0.375,0.125 of 4
  squig: 3:0,0,0 of 0
  strike: 3:0.25,0.25,0.25 of 1
  redact: 3:0.25,0.5,0.75 of 3
  caret: 3:0.625,0.375,0.125 of 4
interior:
  note: 4:0.1,0.2,0.3,0.4
  pnote: 3:0.1,0.2,0.3
  sound: 1:0.1
  stamp: 0:
  file: 4:0.1,0.2,0.3,0.4
  byfs: 3:0.1,0.2,0.3
  hilite: 1:0.1
  under: 0:
  squig: 4:0.1,0.2,0.3,0.4
  strike: 3:0.1,0.2,0.3
  redact: 1:0.1
  caret: 0:
opacity:
  note: 0.5
  pnote: 0.51
  sound: 0.52
  stamp: 0.53
  file: 0.54
  byfs: 0.55
  hilite: 0.56
  under: 0.57
  squig: 0.58
  strike: 0.59
  redact: 0.6
  caret: 0.61
border:
  note: 1 w2 [3 1.5]
  pnote: 0 w1 []
  sound: 0 w1 []
  stamp: 1 w2 [3 1.5]
  file: 0 w1 []
  byfs: 0 w1 []
  hilite: 1 w2 [3 1.5]
  under: 0 w1 []
  squig: 0 w1 []
  strike: 1 w2 [3 1.5]
  redact: 0 w1 []
  caret: 0 w1 []
effect:
  note: 0 i0
  pnote: 1 i0.1
  sound: 0 i0.2
  stamp: 1 i0.3
  file: 0 i0.4
  byfs: 1 i0.5
  hilite: 0 i0.6
  under: 1 i0.7
  squig: 0 i0.8
  strike: 1 i0.9
  redact: 0 i1
  caret: 1 i1.1
padding:
  note: 0 0 0 0
  pnote: 0 0 0 0
  sound: 0 0 0 0
  stamp: 2.5 2.5 2.5 2.5
  file: 0 0 0 0
  byfs: 0 0 0 0
  hilite: 0 0 0 0
  under: 0 0 0 0
  squig: 0 0 0 0
  strike: 0 0 0 0
  redact: 0 0 0 0
  caret: 1 2 3 4
content rect:
  note: 10 700 40 730
  pnote: 60 700 80 720
  sound: 110 700 130 720
  stamp: 152.5 652.5 297.5 697.5
  file: 320 700 340 720
  byfs: 360 700 380 720
  hilite: 10 600 200 612
  under: 10 580 200 592
  squig: 10 560 200 572
  strike: 10 540 200 552
  redact: 300 500 500 560
  caret: 221 602 237 616
rotation:
  note: 0
  pnote: 0
  sound: 0
  stamp: 90
  file: 0
  byfs: 0
  hilite: 0
  under: 0
  squig: 0
  strike: 0
  redact: 0
  caret: 0
struct:
  note: 100
  pnote: 101
  sound: 102
  stamp: 103
  file: 104
  byfs: 105
  hilite: 106
  under: 107
  squig: 108
  strike: 109
  redact: 110
  caret: 111
page:
  note: 1
  pnote: 1
  sound: 1
  stamp: 1
  file: 1
  byfs: 1
  hilite: 1
  under: 1
  squig: 1
  strike: 1
  redact: 1
  caret: 1
appearance:
  note: form 10 700 40 730, filter FlateDecode, visible box inside
  pnote: form 60 700 80 720, filter FlateDecode, visible box inside
  sound: form 110 700 130 720, filter FlateDecode, visible box inside
  stamp: form 150 650 300 700, filter FlateDecode, visible box inside
  file: form 320 700 340 720, filter FlateDecode, visible box inside
  byfs: form 360 700 380 720, filter FlateDecode, visible box inside
  hilite: form 10 600 200 612, filter FlateDecode, visible box inside
  under: form 10 580 200 592, filter FlateDecode, visible box inside
  squig: form 10 560 200 572, filter FlateDecode, visible box inside
  strike: form 10 540 200 552, filter FlateDecode, visible box inside
  redact: form 300 500 500 560, filter FlateDecode, visible box inside
  caret: form 220 600 240 620, filter FlateDecode, visible box inside
kind:
  note: icon Key 1, open true, state ""/"", popup true
  pnote: icon Note 6, open false, state "Accepted"/"Review", popup false
  sound: icon Mic, stream of 4 bytes
  stamp: icon NotApproved
  file: icon Paperclip 2, export true, bytes equal true, empty path false
  byfs: icon Tag 3, export true, bytes equal true, empty path false
  hilite: quads 2, second 10,512 80,500
  under: quads 2, second 10,492 80,480
  squig: quads 2, second 10,472 80,460
  strike: quads 2, second 10,452 80,440
  redact: quads 2 (second from 300), "REDACTED", repeat true, "/Helv 12 Tf 1 0 0 rg", form 1, form object true
  caret: symbol P
