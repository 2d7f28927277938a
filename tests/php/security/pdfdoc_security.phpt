--TEST--
PDF documents' security: unlocking in every password form, the document's handler as owned copies, a copy given, removal; failed hand-overs and copies leak nothing; passwords never reach the call log
--INI--
velmora_host.test=1
--FILE--
<?php
function build() {
    $doc = new_pdfdoc();
    pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
    $info = pdfdoc_createindirectdict($doc);
    obj_putstring($info, 'Title', 'secret title');
    obj_put(pdfdoc_gettrailer($doc), 'Info', $info);
    return $doc;
}
function reopen($bytes) { return new_pdfdoc($bytes, strlen($bytes)); }
function title($doc) {
    return obj_getasPDFtext(obj_findobj(obj_findobj(pdfdoc_gettrailer($doc), 'Info'), 'Title'));
}
function attempt($f) {
    try {
        return var_export($f(), true);
    } catch (Exception $e) {
        return $e->getCode() . ' ' . $e->getMessage();
    }
}
function live() { $h = velmora_test_handles('SecurityHandler'); return $h['live']; }
function bytes_of($text) {
    $v = new_vectoruchar();
    foreach (str_split($text) as $c) vectoruchar_push($v, ord($c));
    return $v;
}
$start = live();

echo "-- a document given security\n";
$doc = build();
var_dump(pdfdoc_isencrypted($doc), pdfdoc_initsecurityhandler($doc), pdfdoc_initstdsecurityhandler($doc, 'any'));
$h = new_securityhandler(SecurityHandler_e_AES);
securityhandler_changeuserpassword($h, 'user');
securityhandler_changemasterpassword($h, 'owner');
securityhandler_setpermission($h, SecurityHandler_e_print, false);
pdfdoc_setsecurityhandler($doc, $h);
// The document took a copy: later changes of the script's handler stay the script's.
securityhandler_changeuserpassword($h, 'changed later');
$h = null;
var_dump(pdfdoc_isencrypted($doc));
$bytes = pdfdoc_save($doc, 0);
var_dump(strpos($bytes, 'secret') === false);

echo "-- unlocking\n";
$read = reopen($bytes);
var_dump(pdfdoc_isencrypted($read), pdfdoc_initsecurityhandler($read));
echo 'locked: ', attempt(function () use ($read) { return pdfdoc_getpagecount($read); }) === '1' ? 'no' : 'yes', "\n";
$forms = array(
    'a wrong text' => array('wrong'),
    'the password the script set later' => array('changed later'),
    'the user password' => array('user'),
    'a text cut at its zero byte' => array("user\0tail"),
    'a counted string' => array('usertail', 4),
    'a count holding a zero byte' => array("user\0", 5),
    'a count past the string' => array('user', 5),
    'a negative count' => array('user', -1),
    'null: no bytes' => array(null),
    'the bytes of a VectorUChar' => array(bytes_of('owner')),
    'an empty VectorUChar' => array(new_vectoruchar()),
);
foreach ($forms as $what => $password) {
    $d = reopen($bytes);
    $outcome = attempt(function () use ($d, $password) {
        return call_user_func_array('pdfdoc_initstdsecurityhandler', array_merge(array($d), $password));
    });
    echo "$what: $outcome";
    if ($outcome === 'true') {
        $dh = pdfdoc_getsecurityhandler($d);
        printf(' -> %s, %d page, owner %d, print %d', title($d), pdfdoc_getpagecount($d),
               securityhandler_getpermission($dh, SecurityHandler_e_owner),
               securityhandler_getpermission($dh, SecurityHandler_e_print));
    }
    echo "\n";
}

echo "-- the document's handler\n";
$d = reopen($bytes);
pdfdoc_initstdsecurityhandler($d, 'user');
$one = pdfdoc_getsecurityhandler($d);
$two = pdfdoc_getsecurityhandler($d);
var_dump(get_resource_type($one), swig_VelmoraPHP_get_newobject($one), $one == $two);
var_dump(securityhandler_m_derived_procs_get($one), securityhandler_getencryptionalgorithmid($one));
securityhandler_setpermission($one, SecurityHandler_e_print, true);
var_dump(securityhandler_getpermission($two, SecurityHandler_e_print),
         securityhandler_getpermission(pdfdoc_getsecurityhandler($d), SecurityHandler_e_print));
$one = $two = null;
var_dump(securityhandler_isvalid(pdfdoc_getsecurityhandler($d)), pdfdoc_isencrypted($d));
// A document without security hands out an empty handler, owned all the same.
$none = pdfdoc_getsecurityhandler(build());
var_dump(securityhandler_isvalid($none), swig_VelmoraPHP_get_newobject($none));
$none = null;

echo "-- passwords holding zero bytes\n";
// Bytes for RC4 and AES-128: set through a VectorUChar, saved, opened with
// the counted form (not with the text, cut at its zero byte).
foreach (array('RC4 40' => SecurityHandler_e_RC4_40, 'RC4 128' => SecurityHandler_e_RC4_128,
               'AES 128' => SecurityHandler_e_AES) as $name => $algorithm) {
    $doc = build();
    $h = new_securityhandler($algorithm);
    securityhandler_changeuserpassword($h, bytes_of("us\0er"));
    securityhandler_changemasterpassword($h, 'owner');
    pdfdoc_setsecurityhandler($doc, $h);
    $saved = pdfdoc_save($doc, 0);
    $results = array();
    foreach (array(array("us\0er", 5), array("us\0er"), array("us\0e", 4), array(bytes_of("us\0er"))) as $password) {
        $d = reopen($saved);
        $results[] = attempt(function () use ($d, $password) {
            return call_user_func_array('pdfdoc_initstdsecurityhandler', array_merge(array($d), $password));
        });
    }
    $d = reopen($saved);
    pdfdoc_initstdsecurityhandler($d, 'owner');
    $dh = pdfdoc_getsecurityhandler($d);
    printf("%s: counted %s, text %s, shorter %s, VectorUChar %s; master: %s, owner %d, user password of %d bytes (%s)\n",
        $name, $results[0], $results[1], $results[2], $results[3], title($d),
        securityhandler_getpermission($dh, SecurityHandler_e_owner), securityhandler_getuserpasswordsize($dh),
        bin2hex(securityhandler_getuserpassword($dh)));
}
// AES-256 passwords are text: the setters refuse a zero byte.
$h = new_securityhandler(SecurityHandler_e_AES_256);
echo 'AES 256: ', attempt(function () use ($h) { return securityhandler_changeuserpassword($h, bytes_of("us\0er")); }), "\n";
echo 'AES 256: ', attempt(function () use ($h) { return securityhandler_changemasterpassword($h, "ow\0ner", 6); }), "\n";
$h = null;

echo "-- removal\n";
$d = reopen($bytes);
var_dump(pdfdoc_initstdsecurityhandler($d, 'owner'));
pdfdoc_removesecurity($d);
var_dump(pdfdoc_isencrypted($d));
$plain = pdfdoc_save($d, 0);
$again = reopen($plain);
var_dump(pdfdoc_isencrypted($again), title($again));
// A locked document takes no change of security.
echo attempt(function () use ($bytes) { pdfdoc_removesecurity(reopen($bytes)); }) !== 'NULL' ? "locked: refused\n" : "locked: removed\n";

echo "-- faults\n";
$doc = build();
$h = new_securityhandler(SecurityHandler_e_AES_256);
$before = live();
velmora_test_fail_next('QVX_PDFDocSetSecurityHandler', 'refused');
echo attempt(function () use ($doc, $h) { pdfdoc_setsecurityhandler($doc, $h); }), "\n";
var_dump(live() - $before, pdfdoc_isencrypted($doc));
velmora_test_fail_next('QVX_SecurityHandlerClone', 'no copy');
echo attempt(function () use ($doc, $h) { pdfdoc_setsecurityhandler($doc, $h); }), "\n";
pdfdoc_setsecurityhandler($doc, $h);
velmora_test_fail_next('QVX_SecurityHandlerClone', 'no copy');
echo attempt(function () use ($doc) { return pdfdoc_getsecurityhandler($doc); }), "\n";
velmora_test_fail_next('QVX_PDFDocGetSecurityHandler', 'no handler');
echo attempt(function () use ($doc) { return pdfdoc_getsecurityhandler($doc); }), "\n";
// The document's hooks cannot be read: the copy has none.
velmora_test_fail_next('QVX_SecurityHandlerGetDerived', 'unreadable');
$copy = pdfdoc_getsecurityhandler($doc);
var_dump(securityhandler_m_derived_procs_get($copy), securityhandler_getkeylength($copy));
velmora_test_fail_next('QVX_PDFDocIsEncrypted', 'cannot tell');
echo attempt(function () use ($doc) { return pdfdoc_isencrypted($doc); }), "\n";

echo "-- passwords never logged\n";
$d = reopen($bytes);
velmora_test_log_enable(true);
velmora_test_log_clear();
pdfdoc_initstdsecurityhandler($d, 'hidden-1');
pdfdoc_initstdsecurityhandler($d, 'hidden-2', 8);
pdfdoc_initstdsecurityhandler($d, bytes_of('hidden-3'));
velmora_test_log_enable(false);
$leaks = 0;
foreach (velmora_test_log() as $entry) {
    foreach ($entry['texts'] as $text) if (strpos($text, 'hidden') !== false) $leaks++;
    if (strpos($entry['function'], 'InitStd') !== false) echo $entry['function'], ' ', count($entry['texts']), "\n";
}
echo "leaks: $leaks\n";

$h = $dh = $copy = $doc = $d = $read = $again = null;
var_dump(live() - $start);
--EXPECT--
-- a document given security
bool(false)
bool(true)
bool(true)
bool(true)
bool(true)
-- unlocking
bool(true)
bool(false)
locked: yes
a wrong text: false
the password the script set later: false
the user password: true -> secret title, 1 page, owner 0, print 0
a text cut at its zero byte: true -> secret title, 1 page, owner 0, print 0
a counted string: true -> secret title, 1 page, owner 0, print 0
a count holding a zero byte: false
a count past the string: -3 count 5 is outside the string's 4 bytes
a negative count: -3 count -1 is outside the string's 4 bytes
null: no bytes: false
the bytes of a VectorUChar: true -> secret title, 1 page, owner 1, print 0
an empty VectorUChar: false
-- the document's handler
string(32) "_p_korvane__SDF__SecurityHandler"
int(1)
bool(false)
int(0)
int(4)
bool(false)
bool(false)
bool(true)
bool(true)
bool(false)
int(1)
-- passwords holding zero bytes
RC4 40: counted true, text false, shorter false, VectorUChar true; master: secret title, owner 1, user password of 5 bytes (7573)
RC4 128: counted true, text false, shorter false, VectorUChar true; master: secret title, owner 1, user password of 5 bytes (7573)
AES 128: counted true, text false, shorter false, VectorUChar true; master: secret title, owner 1, user password of 5 bytes (7573)
AES 256: -3 QVX_SecurityHandlerChangeUserPasswordBuffer: an AES-256 password is text and cannot hold a zero byte (RC4 and AES-128 passwords can)
AES 256: -3 QVX_SecurityHandlerChangeMasterPasswordNonAscii: an AES-256 password is text and cannot hold a zero byte (RC4 and AES-128 passwords can)
-- removal
bool(true)
bool(false)
bool(false)
string(12) "secret title"
locked: refused
-- faults
-3 refused
int(0)
bool(false)
-3 no copy
-3 no copy
-3 no handler
int(0)
int(32)
-3 cannot tell
-- passwords never logged
QVX_PDFDocInitStdSecurityHandlerUString 0
QVX_PDFDocInitStdSecurityHandler 0
QVX_PDFDocInitStdSecurityHandlerBuffer 0
leaks: 0
int(0)
