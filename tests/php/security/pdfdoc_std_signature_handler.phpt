--TEST--
PDF documents' standard signature handler: made from a PKCS #12 key file or the bytes of a VectorUChar with the password that opens it; it signs, is no object of the module's, and its password never reaches a message or the call log
--SKIPIF--
<?php if (!trim(shell_exec('command -v openssl'))) echo 'skip openssl is not installed';
--INI--
velmora_host.test=1
--FILE--
<?php
$dir = sys_get_temp_dir() . '/vlm-std-signer-' . getmypid();
@mkdir($dir);
exec("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=Signer -days 2 -keyout $dir/key.pem -out $dir/cert.pem 2>&1", $out, $status);
exec("openssl pkcs12 -export -inkey $dir/key.pem -in $dir/cert.pem -out $dir/signer.p12 -passout pass:open-sesame 2>&1", $out, $status2);
var_dump($status, $status2);
$key = new_vectoruchar();
foreach (str_split(file_get_contents("$dir/signer.p12")) as $c) vectoruchar_push($key, ord($c));
function attempt($f) {
    try {
        return var_export($f(), true);
    } catch (Exception $e) {
        return $e->getCode() . ' ' . $e->getMessage();
    } catch (Throwable $e) {
        return $e->getCode() . ' ' . $e->getMessage();
    }
}

$doc = new_pdfdoc();
velmora_test_log_enable(true);
velmora_test_log_clear();
$from_file = pdfdoc_addstdsignaturehandler($doc, "$dir/signer.p12", 'open-sesame');
$from_bytes = pdfdoc_addstdsignaturehandler($doc, $key, 'open-sesame');
$refusals = array(
    'a wrong password' => array("$dir/signer.p12", 'open-wrongly'),
    'a wrong password, bytes' => array($key, 'open-wrongly'),
    'null: no bytes' => array(null, 'open-sesame'),
    'a missing file' => array("$dir/none.p12", 'open-sesame'),
    'a path holding a zero byte' => array("$dir/signer.p12\0.txt", 'open-sesame'),
);
foreach ($refusals as $what => $args) {
    $outcome = attempt(function () use ($doc, $args) {
        return pdfdoc_addstdsignaturehandler($doc, $args[0], $args[1]);
    });
    echo "$what: ", str_replace($dir, '<dir>', $outcome), "\n";
}
velmora_test_log_enable(false);
$leaks = 0;
foreach (velmora_test_log() as $entry)
    foreach ($entry['texts'] as $text) if (strpos($text, 'open-') !== false) $leaks++;
echo "leaks: $leaks\n";
var_dump(is_int($from_file), $from_file != $from_bytes);

// The standard handler's user data is no handler of the module's.
var_dump(pdfdoc_getsignaturehandler($doc, $from_file), pdfdoc_getsignaturehandler($doc, $from_bytes));

// It signs: a detached CMS signature over the bytes, which OpenSSL verifies.
$runs = array("%PDF-1.7 the bytes before the signature ", "and\0after");
foreach (array($from_file, $from_bytes) as $id) {
    $made = velmora_test_sign($doc, $id, $runs);
    file_put_contents("$dir/signature.der", $made['signature']);
    file_put_contents("$dir/signed.bin", implode('', $runs));
    file_put_contents("$dir/other.bin", $runs[0]);
    $verify = "openssl cms -verify -binary -inform DER -noverify -in $dir/signature.der -out /dev/null -content";
    exec("$verify $dir/signed.bin 2>&1", $out, $good);
    exec("$verify $dir/other.bin 2>&1", $out, $bad);
    printf("%s: verified %d, other bytes refused %d\n", $made['name'], $good == 0, $bad != 0);
}
pdfdoc_removesignaturehandler($doc, $from_file);
echo str_replace(" $from_file", ' <id>', attempt(function () use ($doc, $from_file) {
    return velmora_test_sign($doc, $from_file, array());
})), "\n";
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECTF--
int(0)
int(0)
a wrong password: -3 QVX_PDFDocAddStdSignatureHandlerFromFile: the password does not open the key file
a wrong password, bytes: -3 QVX_PDFDocAddStdSignatureHandlerFromBuffer: the password does not open the key file
null: no bytes: -3 QVX_PDFDocAddStdSignatureHandlerFromBuffer: the key file cannot be read: %s
a missing file: -3 QVX_PDFDocAddStdSignatureHandlerFromFile: cannot open the key file '<dir>/none.p12'
a path holding a zero byte: -3 path contains a zero byte
leaks: 0
bool(true)
bool(true)
NULL
NULL
Adobe.PPKLite: verified 1, other bytes refused 1
Adobe.PPKLite: verified 1, other bytes refused 1
0 QVX_TestSign: the document has no signature handler <id>
