--TEST--
document security: encrypted saves in every algorithm open in qpdf with each password; qpdf's files open here; permissions read back; removal
--SKIPIF--
<?php if (!trim(shell_exec('command -v qpdf'))) echo 'skip qpdf is not installed';
--FILE--
<?php
$dir = sys_get_temp_dir() . '/vlm-doc-security-' . getmypid();
@mkdir($dir);
function build() {
    $doc = new_sdfdoc();
    $catalog = sdfdoc_createindirectdict($doc);
    obj_putname($catalog, 'Type', 'Catalog');
    obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
    $pages = sdfdoc_createindirectdict($doc);
    obj_putname($pages, 'Type', 'Pages');
    obj_putnumber($pages, 'Count', 1);
    obj_put($catalog, 'Pages', $pages);
    $page = sdfdoc_createindirectdict($doc);
    obj_putname($page, 'Type', 'Page');
    obj_put($page, 'Parent', $pages);
    obj_putrect($page, 'MediaBox', 0, 0, 200, 200);
    obj_pushback(obj_putarray($pages, 'Kids'), $page);
    obj_put($page, 'Contents', sdfdoc_createindirectstream($doc, "BT (secret page) Tj ET\n", 23));
    $info = sdfdoc_createindirectdict($doc);
    obj_putstring($info, 'Title', 'secret title');
    obj_put(sdfdoc_gettrailer($doc), 'Info', $info);
    return $doc;
}
function qpdf($args, $file, $password) {
    exec('qpdf --allow-weak-crypto --password=' . escapeshellarg($password) . " $args " . escapeshellarg($file) . ' 2>&1', $out, $status);
    return array($status, implode("\n", $out));
}
function title($doc) {
    return obj_getasPDFtext(obj_findobj(obj_findobj(sdfdoc_gettrailer($doc), 'Info'), 'Title'));
}
$algorithms = array('RC4 40' => array(SecurityHandler_e_RC4_40, 0), 'RC4 128' => array(SecurityHandler_e_RC4_128, 0),
                    'AES' => array(SecurityHandler_e_AES, 0), 'AES 256' => array(SecurityHandler_e_AES_256, 0),
                    'AES 256 R5' => array(SecurityHandler_e_AES_256, 5));
foreach ($algorithms as $name => $spec) {
    echo "-- $name\n";
    $doc = build();
    $h = new_securityhandler($spec[0]);
    if ($spec[1]) securityhandler_changerevisionnumber($h, $spec[1]);
    securityhandler_changeuserpassword($h, 'user');
    securityhandler_changemasterpassword($h, 'owner');
    securityhandler_setpermission($h, SecurityHandler_e_print, false);
    sdfdoc_setsecurityhandler($doc, $h);
    // The document took a copy: later changes of the script's handler stay the script's.
    securityhandler_changeuserpassword($h, 'changed later');
    var_dump(sdfdoc_isencrypted($doc), sdfdoc_isfullsaverequired($doc));
    $bytes = sdfdoc_save($doc, 0, '');
    var_dump(strpos($bytes, 'secret') === false, sdfdoc_isfullsaverequired($doc));
    $file = "$dir/out.pdf";
    file_put_contents($file, $bytes);
    foreach (array('user', 'owner', 'changed later') as $password) {
        list($status, $out) = qpdf('--check', $file, $password);
        preg_match('/R = \d/', $out, $r);
        preg_match('/Supplied password is \w+ password/', $out, $who);
        preg_match('/print low resolution: .*/', $out, $print);
        printf("qpdf with %s: %d %s %s %s\n", $password, $status, $r ? $r[0] : '-', $who ? $who[0] : '-', $print ? $print[0] : '-');
    }
    // Read back here: locked, a wrong password keeps it so, each password opens it.
    $read = new_sdfdoc($bytes, strlen($bytes));
    var_dump(sdfdoc_isencrypted($read), sdfdoc_initsecurityhandler($read), sdfdoc_initstdsecurityhandler($read, 'wrong'));
    try {
        sdfdoc_gettrailer($read);
    } catch (Exception $e) {
        echo 'locked: ', $e->getCode(), "\n";
    }
    var_dump(sdfdoc_initstdsecurityhandler($read, 'user'), title($read));
    $rh = sdfdoc_getsecurityhandler($read);
    printf("user: print %d annotate %d owner %d revision %d\n", securityhandler_getpermission($rh, SecurityHandler_e_print),
           securityhandler_getpermission($rh, SecurityHandler_e_mod_annot), securityhandler_getpermission($rh, SecurityHandler_e_owner),
           securityhandler_getrevisionnumber($rh));
    var_dump(sdfdoc_initstdsecurityhandler($read, 'owner'));
    $rh = sdfdoc_getsecurityhandler($read);
    printf("owner: owner %d authorize print %d\n", securityhandler_getpermission($rh, SecurityHandler_e_owner),
           securityhandler_authorize($rh, SecurityHandler_e_print));
    // An update is encrypted with the file's key.
    obj_putstring(obj_findobj(sdfdoc_gettrailer($read), 'Info'), 'Title', 'secret update');
    $update = sdfdoc_save($read, SDFDoc_e_incremental, '');
    file_put_contents($file, $update);
    list($status, $out) = qpdf('--show-object=5', $file, 'user');
    var_dump(strpos($update, 'secret update') === false, $status, strpos($out, '(secret update)') !== false);
}

echo "-- files qpdf encrypts\n";
file_put_contents("$dir/plain.pdf", sdfdoc_save(build(), 0, ''));
foreach (array('40', '128 --use-aes=n', '128 --use-aes=y', '256') as $args) {
    exec("qpdf --allow-weak-crypto --encrypt 'the user' 'the owner' $args -- $dir/plain.pdf $dir/qpdf.pdf 2>&1", $out, $status);
    $doc = new_sdfdoc("$dir/qpdf.pdf");
    $bytes = new_vectoruchar();
    foreach (str_split('the owner') as $c) vectoruchar_push($bytes, ord($c));
    printf("%s: %d null %d text-cut %d counted %d user %d title %s owner-bytes %d owner %d\n", $args, $status,
           sdfdoc_initstdsecurityhandler($doc, null), sdfdoc_initstdsecurityhandler($doc, "the user\0tail"),
           sdfdoc_initstdsecurityhandler($doc, "the usertail", 8), sdfdoc_initstdsecurityhandler($doc, 'the user'),
           title($doc), sdfdoc_initstdsecurityhandler($doc, $bytes),
           securityhandler_getpermission(sdfdoc_getsecurityhandler($doc), SecurityHandler_e_owner));
}
try {
    sdfdoc_initstdsecurityhandler(new_sdfdoc("$dir/qpdf.pdf"), "zero\0byte", 9);
} catch (Exception $e) {
    echo 'zero byte: ', $e->getCode(), ' ', $e->getMessage(), "\n";
}

echo "-- removal\n";
$doc = new_sdfdoc("$dir/qpdf.pdf");
sdfdoc_initstdsecurityhandler($doc, 'the owner');
sdfdoc_removesecurity($doc);
var_dump(sdfdoc_isencrypted($doc), sdfdoc_isfullsaverequired($doc));
sdfdoc_save($doc, "$dir/removed.pdf", 0, '');
list($status, $out) = qpdf('--check', "$dir/removed.pdf", '');
var_dump($status, strpos($out, 'File is not encrypted') !== false);
var_dump(sdfdoc_isencrypted(new_sdfdoc("$dir/removed.pdf")));

echo "-- handlers of documents are copies
";
$doc = new_sdfdoc("$dir/qpdf.pdf");
var_dump(sdfdoc_initstdsecurityhandler($doc, 'the user'));
$one = sdfdoc_getsecurityhandler($doc);
$two = sdfdoc_getsecurityhandler($doc);
securityhandler_setpermission($one, SecurityHandler_e_print, false);
var_dump(securityhandler_getpermission($two, SecurityHandler_e_print), sdfdoc_isfullsaverequired($doc));
$one = $two = null;
var_dump(securityhandler_isvalid(sdfdoc_getsecurityhandler($doc)));
$plain = build();
$none = sdfdoc_getsecurityhandler($plain);
var_dump(securityhandler_isvalid($none), sdfdoc_isencrypted($plain), sdfdoc_initsecurityhandler($plain));
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECT--
-- RC4 40
bool(true)
bool(true)
bool(true)
bool(false)
qpdf with user: 0 R = 2 Supplied password is user password print low resolution: not allowed
qpdf with owner: 0 R = 2 Supplied password is owner password print low resolution: not allowed
qpdf with changed later: 2 - - -
bool(true)
bool(false)
bool(false)
locked: -3
bool(true)
string(12) "secret title"
user: print 0 annotate 1 owner 0 revision 2
bool(true)
owner: owner 1 authorize print 1
bool(true)
int(0)
bool(true)
-- RC4 128
bool(true)
bool(true)
bool(true)
bool(false)
qpdf with user: 0 R = 3 Supplied password is user password print low resolution: not allowed
qpdf with owner: 0 R = 3 Supplied password is owner password print low resolution: not allowed
qpdf with changed later: 2 - - -
bool(true)
bool(false)
bool(false)
locked: -3
bool(true)
string(12) "secret title"
user: print 0 annotate 1 owner 0 revision 3
bool(true)
owner: owner 1 authorize print 1
bool(true)
int(0)
bool(true)
-- AES
bool(true)
bool(true)
bool(true)
bool(false)
qpdf with user: 0 R = 4 Supplied password is user password print low resolution: not allowed
qpdf with owner: 0 R = 4 Supplied password is owner password print low resolution: not allowed
qpdf with changed later: 2 - - -
bool(true)
bool(false)
bool(false)
locked: -3
bool(true)
string(12) "secret title"
user: print 0 annotate 1 owner 0 revision 4
bool(true)
owner: owner 1 authorize print 1
bool(true)
int(0)
bool(true)
-- AES 256
bool(true)
bool(true)
bool(true)
bool(false)
qpdf with user: 0 R = 6 Supplied password is user password print low resolution: not allowed
qpdf with owner: 0 R = 6 Supplied password is owner password print low resolution: not allowed
qpdf with changed later: 2 - - -
bool(true)
bool(false)
bool(false)
locked: -3
bool(true)
string(12) "secret title"
user: print 0 annotate 1 owner 0 revision 6
bool(true)
owner: owner 1 authorize print 1
bool(true)
int(0)
bool(true)
-- AES 256 R5
bool(true)
bool(true)
bool(true)
bool(false)
qpdf with user: 0 R = 5 Supplied password is user password print low resolution: not allowed
qpdf with owner: 0 R = 5 Supplied password is owner password print low resolution: not allowed
qpdf with changed later: 2 - - -
bool(true)
bool(false)
bool(false)
locked: -3
bool(true)
string(12) "secret title"
user: print 0 annotate 1 owner 0 revision 5
bool(true)
owner: owner 1 authorize print 1
bool(true)
int(0)
bool(true)
-- files qpdf encrypts
40: 0 null 0 text-cut 1 counted 1 user 1 title secret title owner-bytes 1 owner 1
128 --use-aes=n: 0 null 0 text-cut 1 counted 1 user 1 title secret title owner-bytes 1 owner 1
128 --use-aes=y: 0 null 0 text-cut 1 counted 1 user 1 title secret title owner-bytes 1 owner 1
256: 0 null 0 text-cut 1 counted 1 user 1 title secret title owner-bytes 1 owner 1
zero byte: -3 QVX_SDFDocInitStdSecurityHandler: the file is encrypted with AES-256, whose passwords are text and hold no zero byte
-- removal
bool(false)
bool(true)
int(0)
bool(true)
bool(false)
-- handlers of documents are copies
bool(true)
bool(true)
bool(false)
bool(true)
bool(false)
bool(false)
bool(true)
