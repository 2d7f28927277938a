--TEST--
Text appearances in an embedded TrueType font of the form's resources: widths from /Widths, and from the program itself (FreeType) once the dictionary has none; right-aligned text ends at the padding either way
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';
function stream_data($stream) { $r = new_filterreader(obj_getdecodedstream($stream)); $d = ''; while (($c = filterreader_read($r, 65536)) !== '') $d .= $c; return $d; }
$doc = new_form(); $s = pdfdoc_getsdfdoc($doc);
pdfdoc_fieldcreate($doc, "first", Field_e_text);
$font = font_createtruetypefont($s, '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', true, false);
$fd = font_getsdfobj($font);
$dr = obj_findobj(pdfdoc_getacroform($doc), 'DR');
obj_put(obj_findobj($dr, 'Font'), 'DejaVu', $fd);
foreach (array('with widths', 'without widths') as $i => $what) {
  if ($i == 1) { obj_erase($fd, 'Widths'); $dsc = obj_findobj($fd, 'FontDescriptor'); if ($dsc) obj_erase($dsc, 'MissingWidth'); }
  $f = pdfdoc_fieldcreate($doc, "t$i", Field_e_text);
  obj_putstring(field_getsdfobj($f), 'DA', '/DejaVu 10 Tf 0 g');
  field_setjustification($f, Field_e_right_justified);
  $w = widget_create($s, R(0, 0, 200, 20), $f);
  field_setvalue($f, 'Wide WWW');
  echo $what, ': ', implode(' | ', preg_grep('/Td$/', explode("\n", stream_data(obj_findobj(obj_findobj(annot_getsdfobj($w), 'AP'), 'N'))))), "\n";
}
--EXPECT--
with widths: 140.98 6.54 Td
without widths: 140.9922 6.54 Td
