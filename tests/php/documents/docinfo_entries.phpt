--TEST--
Document information: every entry set, saved, reopened and read back (ASCII, accented and non-Latin text, dates with their zones), the object getters, the four constructor forms and the raw handle, texts as the engine converts them, core errors
--INI--
velmora_host.test=1
--FILE--
<?php
function live($kind) { $h = velmora_test_handles($kind); return $h['live']; }
function attempt($what, $call) {
    try { $r = $call(); echo "$what: ", is_resource($r) ? get_resource_type($r) : var_export($r, true), "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
function date_text($d) {
    $ut = date_getut($d);
    return sprintf('%04d-%02d-%02d %02d:%02d:%02d %s%02d:%02d valid %s', date_getyear($d), date_getmonth($d),
        date_getday($d), date_gethour($d), date_getminute($d), date_getsecond($d), $ut ? chr($ut) : '.',
        date_getuthour($d), date_getutmin($d), var_export(date_isvalid($d), true));
}
function zoned($y, $mo, $d, $h, $mi, $s, $ut, $uh, $um) {
    $date = new_date($y, chr($mo), chr($d), chr($h), chr($mi), chr($s));
    qvx_date_ut_set($date, $ut);
    qvx_date_ut_hour_set($date, chr($uh));
    qvx_date_ut_minutes_set($date, chr($um));
    return $date;
}
$entries = array('title', 'author', 'subject', 'keywords', 'creator', 'producer');
$texts = array(
    'title' => 'Annual report 2024',
    'author' => "Ren\xC3\xA9e Dupr\xC3\xA9 & Jos\xC3\xA9",
    'subject' => "\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCF\x88\xCE\xB7 \xE2\x80\x94 \xD0\x9E\xD0\xB1\xD0\xB7\xD0\xBE\xD1\x80",
    'keywords' => "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E, \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4, \xF0\x9F\x93\x84",
    'creator' => "Writer \xE2\x82\xAC 1.0",
    'producer' => 'VelmoraPHP',
);

$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$info = pdfdoc_getdocinfo($doc);
printf("%s, owned %d\n", get_resource_type($info), swig_VelmoraPHP_get_newobject($info));
// Nothing there yet: empty texts, no objects, a date that is no date.
echo 'before: ', var_export(pdfdocinfo_gettitle($info), true), ' ', var_export(pdfdocinfo_gettitleobj($info), true), ' ',
    var_export(pdfdocinfo_getsdfobj($info), true), ', ', date_text(pdfdocinfo_getcreationdate($info)), "\n";
foreach ($entries as $e) call_user_func("pdfdocinfo_set$e", $info, $texts[$e]);
pdfdocinfo_setcreationdate($info, zoned(2023, 11, 5, 13, 45, 30, '-', 5, 30));
pdfdocinfo_setmoddate($info, zoned(2024, 2, 29, 23, 59, 59, 'Z', 0, 0));
// Stored in the least that holds them: PDFDocEncoding, or UTF-16BE after its mark.
foreach ($entries as $e) {
    $bytes = obj_getbuffer(call_user_func("pdfdocinfo_get{$e}obj", $info));
    printf("%-8s stored %s\n", $e, substr($bytes, 0, 2) === "\xFE\xFF" ? 'as UTF-16BE, ' . strlen($bytes) . ' bytes' : bin2hex($bytes));
}

$saved = pdfdoc_save($doc, 0);
$again = new_pdfdoc($saved, strlen($saved));
$read = pdfdoc_getdocinfo($again);
foreach ($entries as $e) {
    $text = call_user_func("pdfdocinfo_get$e", $read);
    printf("%-8s %s\n", $e, $text === $texts[$e] ? 'read back' : 'differs: ' . bin2hex($text));
}
echo 'created  ', date_text(pdfdocinfo_getcreationdate($read)), "\n";
echo 'modified ', date_text(pdfdocinfo_getmoddate($read)), "\n";
echo 'as text: ', obj_getbuffer(obj_findobj(pdfdocinfo_getsdfobj($read), 'CreationDate')), ' ',
    obj_getbuffer(obj_findobj(pdfdocinfo_getsdfobj($read), 'ModDate')), "\n";
$dict = pdfdocinfo_getsdfobj($read);
printf("dictionary: %s, indirect %s, the trailer's /Info %s\n", get_resource_type($dict),
    var_export(obj_isindirect($dict), true),
    var_export(obj_getobjnum(obj_findobj(pdfdoc_gettrailer($again), 'Info')) === obj_getobjnum($dict), true));
// The date a script is given is its own copy.
$d = pdfdocinfo_getmoddate($read);
qvx_date_year_set($d, 1999);
echo 'after changing a copy: ', date_getyear(pdfdocinfo_getmoddate($read)), "\n";

// Texts as the engine converts them; PHP null is the empty text; a zero
// byte ends the text.
pdfdocinfo_settitle($read, 42);
pdfdocinfo_setauthor($read, null);
pdfdocinfo_setsubject($read, "before\0after");
pdfdocinfo_setkeywords($read, 2.5);
foreach (array('title', 'author', 'subject', 'keywords') as $e) echo "$e: ", var_export(call_user_func("pdfdocinfo_get$e", $read), true), "\n";

// The constructor forms: a null handle, a copy, a view over a dictionary, a boxed handle.
$none = new_pdfdocinfo();
$box = pdfdocinfo_mp_info_get($none);
printf("new_pdfdocinfo(): %s, box %s\n", get_resource_type($none), get_resource_type($box));
attempt('its title', function () use ($none) { return pdfdocinfo_gettitle($none); });
attempt('its copy', function () use ($none) { return pdfdocinfo_gettitle(new_pdfdocinfo($none)); });
$set = new_objset();
$loose = objset_createdict($set);
$over = new_pdfdocinfo($loose);
pdfdocinfo_setproducer($over, "Caf\xC3\xA9");
echo 'a view over a dictionary writes into it: ', bin2hex(obj_getbuffer(obj_findobj($loose, 'Producer'))), "\n";
$copy = new_pdfdocinfo($read);
$boxed = new_pdfdocinfo(pdfdocinfo_mp_info_get($read));
echo 'copy and boxed view read: ', pdfdocinfo_getcreator($copy), ' / ', pdfdocinfo_getcreator($boxed), "\n";
pdfdocinfo_mp_info_set($none, pdfdocinfo_mp_info_get($read));
echo 'a handle stored: ', pdfdocinfo_gettitle($none), "\n";
unset($copy, $boxed);
echo 'freeing views leaves the document: ', pdfdocinfo_gettitle($read), "\n";
attempt('a date that is no date', function () use ($read) { pdfdocinfo_setmoddate($read, new_date(2023, chr(2), chr(30), chr(0), chr(0), chr(0))); });
// A view outlives its document as a core error.
$views = live('PDFDocInfo');
unset($again);
printf("document released: views %+d\n", live('PDFDocInfo') - $views);
attempt('after the document', function () use ($read) { return pdfdocinfo_gettitle($read); });
unset($set);
attempt('after its dictionary', function () use ($over) { return pdfdocinfo_getproducer($over); });

// A real file's entries.
$file = new_pdfdoc(getenv('VLM_PHPT_DIR') . '/fixtures/qpdf__qtest__qpdf__empty-decode-parms.pdf');
$fi = pdfdoc_getdocinfo($file);
printf("real file: producer %s, title %s, created %s\n", pdfdocinfo_getproducer($fi), var_export(pdfdocinfo_gettitle($fi), true),
    date_text(pdfdocinfo_getcreationdate($fi)));
--EXPECT--
_p_korvane__PDF__PDFDocInfo, owned 1
before: '' NULL NULL, 0000-00-00 00:00:00 .00:00 valid false
title    stored 416e6e75616c207265706f72742032303234
author   stored 52656ee9652044757072e92026204a6f73e9
subject  stored as UTF-16BE, 30 bytes
keywords stored as UTF-16BE, 26 bytes
creator  stored 57726974657220a020312e30
producer stored 56656c6d6f7261504850
title    read back
author   read back
subject  read back
keywords read back
creator  read back
producer read back
created  2023-11-05 13:45:30 -05:30 valid true
modified 2024-02-29 23:59:59 Z00:00 valid true
as text: D:20231105134530-05'30' D:20240229235959Z
dictionary: _p_korvane__SDF__Obj, indirect true, the trailer's /Info true
after changing a copy: 2024
title: '42'
author: ''
subject: 'before'
keywords: '2.5'
new_pdfdocinfo(): _p_korvane__PDF__PDFDocInfo, box _p_QVX_PDFDocInfo
its title: QVX_PDFDocInfoGetTitle: null document information (-3)
its copy: QVX_PDFDocInfoGetTitle: null document information (-3)
a view over a dictionary writes into it: 436166e9
copy and boxed view read: Writer € 1.0 / Writer € 1.0
a handle stored: 42
freeing views leaves the document: 42
a date that is no date: QVX_PDFDocInfoSetModDate: the date is not valid (QVX_DateIsValid) (-3)
document released: views -1
after the document: QVX_PDFDocInfoGetTitle: invalid document information handle: its document or dictionary is gone, or the value is none (-3)
after its dictionary: QVX_PDFDocInfoGetProducer: invalid document information handle: its document or dictionary is gone, or the value is none (-3)
real file: producer Apex PDFWriter, title '', created 2019-06-09 17:06:59 .00:00 valid true
